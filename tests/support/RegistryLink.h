#pragma once
// Registry symbolic links in the test registry. A link is a key made with REG_OPTION_CREATE_LINK
// whose REG_LINK value SymbolicLinkValue names its target by the full name (\REGISTRY\...), without
// a terminator: Wine 8 follows no link whose name ends in one. A key opened without
// REG_OPTION_OPEN_LINK is the link's target, and the platform's deletions follow links too (on
// Wine 8, RegDeleteKeyW of a link's name deletes the target and leaves the link; RegDeleteTreeW
// stops with error 2 at a link whose target is missing). The helpers here therefore open every
// key as itself and delete it through that handle (NtDeleteKey).
//
// They use the platform calls alone and throw std::runtime_error when a call fails, which fails
// the test, except where a result says otherwise.

#include <windows.h>

#include <string>

namespace TestSupport {

// The full name of an existing key in the registry's own namespace, as the system spells it.
std::wstring FullKeyName(HKEY root, const std::wstring& path);

// Makes root\path a new link to target, a full name; the target need not exist.
void CreateLink(HKEY root, const std::wstring& path, const std::wstring& target);

// Whether root\path, opened as itself, is a link: then target receives its SymbolicLinkValue.
bool ReadLink(HKEY root, const std::wstring& path, std::wstring& target);

// Deletes root\path and everything below it, each key as itself: a link is removed, its target is
// never touched. False when something could not be removed (a missing key is nothing to remove).
bool DeleteKeyAsItself(HKEY root, const std::wstring& path) noexcept;

} // namespace TestSupport
