/*
 * Draws a counter in place by writing "\r" and the line through a sink. Begin sets the section and
 * makes the next Update draw at once. Update draws at most once per interval, and End blanks the
 * line.
 */
#include "host/program/Progress.h"

#include "native/text/Utf8.h"

#include <windows.h>

std::string EntriesVisited(unsigned long entries) {
  return std::to_string(entries) + (entries == 1 ? " entry visited" : " entries visited");
}

Progress::Progress(Sink sink, uint64_t intervalMs) : sink(std::move(sink)), intervalMs(intervalMs) {}

Progress Progress::ForStandardError() {
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  // Without a console the display has no sink, so Update and End write nothing.
  if (error == nullptr || error == INVALID_HANDLE_VALUE || !GetConsoleMode(error, &mode))
    return Progress(nullptr);
  return Progress([error](const std::wstring& text) {
    DWORD written = 0;
    WriteConsoleW(error, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  });
}

void Progress::Begin(Section started) {
  section = started;
  drawnOnce = false;
}

void Progress::Update(unsigned long entries) {
  if (!sink)
    return;
  const uint64_t now = GetTickCount64();
  // With an interval of 100 and a draw at tick 1000, an update at 1050 is skipped and one at 1100
  // draws.
  if (drawnOnce && now - lastDraw < intervalMs)
    return;
  drawnOnce = true;
  lastDraw = now;
  Draw(FromUtf8(std::string("collecting ") + Description(section) + ": " + EntriesVisited(entries)));
}

void Progress::End() {
  if (sink && shown > 0)
    sink(L"\r" + std::wstring(shown, L' ') + L"\r");
  shown = 0;
}

void Progress::Draw(const std::wstring& line) {
  std::wstring text = L"\r" + line;
  // Spaces cover whatever the shorter new line would leave of the old one.
  if (line.size() < shown)
    text.append(shown - line.size(), L' ');
  shown = line.size();
  sink(text);
}
