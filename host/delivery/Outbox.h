#pragma once
// The outbox: a folder where reports that were not delivered wait for the next run with a server.
// Reports are kept whole or not at all (written under a temporary name, flushed, then renamed),
// sent oldest first, and removed only after the server confirmed them. A report being sent is
// claimed: opened by one run alone, so two runs at once never send one report twice nor remove
// one the other has not had confirmed. Only the names of OutboxName.h are touched; any other file
// is left alone, and a link is never followed out of the folder.
//
// Failures are thrown as Tavrin::Native::Exception with the Windows error and a text naming the
// folder or file.

#include "host/delivery/FleetFormat.h"
#include "native/core/NUniqueHandle.h"

#include <memory>
#include <string>
#include <vector>

// A kept report claimed by this run.
class KeptReport {
public:
  KeptReport(std::wstring path, FleetFormat format, std::string body, Tavrin::Native::NFileHandle file);

  const std::wstring& Path() const { return path; }
  FleetFormat Format() const { return format; }
  const std::string& Body() const { return body; }
  // Removes the file through the claim: once the server confirmed it. Throws when it cannot.
  void Remove();

private:
  std::wstring path;
  FleetFormat format;
  std::string body;
  Tavrin::Native::NFileHandle file; // opened for reading and removal, shared with no one
};

// The longest outbox folder taken: its files' names (47 characters) must fit the Windows path
// limit of 259.
constexpr std::size_t MaxOutboxLength = 200;

// The largest kept report read back: larger files are not reports of ours.
constexpr unsigned long MaxKeptReportSize = 64ul << 20;

class Outbox {
public:
  // An outbox in the folder (an absolute path); nothing is touched until asked.
  explicit Outbox(std::wstring folder);
  // The machine's outbox, %ProgramData%\Tavrin\Inventory\Outbox. When the host makes
  // %ProgramData%\Tavrin, it is made for SYSTEM and the administrators alone (everything below
  // inherits that): the reports hold the machine's inventory, and what lies there is sent.
  static Outbox MachineDefault();

  const std::wstring& Folder() const { return folder; }

  // Writes the body as a new kept report of the format, making the folder (and those above it)
  // when missing; returns the kept file's path. Nothing half-written is left under a kept name:
  // when anything fails (a full disk), the temporary file is removed and the failure thrown.
  std::wstring Keep(FleetFormat format, const std::string& body) const;

  struct Listing {
    std::vector<std::wstring> kept;        // the format's reports, oldest first (file names)
    std::vector<std::wstring> otherFormat; // reports of the other format
    std::vector<std::wstring> partial;     // reports a run began to keep and never finished
    std::vector<std::wstring> foreign;     // files and folders that are not ours, and links
  };
  // The folder's content; a folder that does not exist holds nothing.
  Listing List(FleetFormat format) const;

  // Claims a kept report (a file name from List): opens it for this run alone and reads it. Null
  // when another run holds it or it is gone. Throws when it cannot be read, or is too large.
  std::unique_ptr<KeptReport> Claim(const std::wstring& fileName, FleetFormat format) const;

private:
  Outbox(std::wstring folder, std::wstring privateFolder);
  void Create() const;

  std::wstring folder;
  std::wstring privateFolder; // made for SYSTEM and the administrators alone, when the host makes it
};
