#pragma once
// The shapes of the machine's ids (pure code). The device id is "<host name>-YYYY-MM-DD-HH-MM-SS":
// OCS refuses any other shape (it checks ^.+-\d{4}(-\d{2}){5}$) and both servers know a computer
// by it, so its time part is made once and kept. The GLPI agent id is a UUID in lower case, as
// the agents send it.

#include <string>

// "2024-05-06-07-08-09" from the parts of a time; the parts are not checked.
std::wstring DeviceIdTimeText(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                              unsigned second);
// Exactly YYYY-MM-DD-HH-MM-SS with a month 01-12, a day 01-31, an hour 00-23 and minutes and
// seconds 00-59.
bool IsDeviceIdTime(const std::wstring& text);
// "<host name>-<time>".
std::wstring DeviceId(const std::wstring& hostName, const std::wstring& time);
// 8-4-4-4-12 lower-case hexadecimal digits.
bool IsAgentId(const std::wstring& text);
