#pragma once
// What went wrong, as the host reports it: a message in UTF-8 and, for the library's exceptions,
// their HRESULT.

#include <string>

struct Failure {
  std::string message; // "(no message)" when the exception had none
  bool hasCode = false;
  long code = 0; // the HRESULT, when hasCode

  // "<message> (HRESULT 0x80070002)", or the message alone, on one line (line breaks in the
  // message become blanks).
  std::string Text() const;
  // "0x80070002", or empty text without a code.
  std::string CodeText() const;
};

// The text on one line: each run of line breaks (the system's texts end their sentences with
// them) becomes one blank.
std::string OneLine(const std::string& text);

// The exception being handled; call it only inside a catch block.
Failure CurrentFailure();
