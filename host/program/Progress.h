#pragma once
// One line of progress on standard error, redrawn in place while a collection runs: the section
// and the count of entries the provider has visited (its polls). Shown only when standard error
// is a console, so that nothing of it reaches a file or a pipe.

#include "host/inventory/Sections.h"

#include <cstdint>
#include <functional>
#include <string>

// "1 entry visited", "2 entries visited": how far a collection has come, by its polls.
std::string EntriesVisited(unsigned long entries);

class Progress {
public:
  using Sink = std::function<void(const std::wstring&)>;

  // Writes through the sink; redraws at most once per interval (in milliseconds).
  explicit Progress(Sink sink, uint64_t intervalMs = 100);
  // A display on standard error when it is a console, else one that writes nothing.
  static Progress ForStandardError();

  void Begin(Section section);
  void Update(unsigned long entries);
  // Clears the line.
  void End();

private:
  void Draw(const std::wstring& line);

  Sink sink;
  uint64_t intervalMs;
  uint64_t lastDraw = 0;
  bool drawnOnce = false;
  size_t shown = 0; // length of the line on screen
  Section section = Section::Machine;
};
