// The scan of today's sessions in the activity logs named by NVTALLY.ACT: each log is handed to
// the day's session parser, from its first line that can matter on.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_failure.h"
#include "core/session_parser.h"

namespace nv {

struct Program;

// A file the scan could not read: the log list, or a log it names.
struct UnreadFile : FileFailure {
  bool list = false;  // the log list itself
};

// What the last scan could not read. Without the log list no log was read at all.
struct ScanReport {
  bool list_read = true;
  std::vector<UnreadFile> unread;

  bool Complete() const { return unread.empty(); }
};

// One description per unread file ("the log list \"...\": file not found", "the log \"...\": is
// being trimmed"), for a line on standard error or a message box.
std::vector<std::string> UnreadDescriptions(const ScanReport& report);

// A reading of the day's logs: it hands each log to the parser in turn, and gives the failure that
// ended it, if one did. The parser's own failure ends it too (SessionParser::Failure).
using FeedLogs = std::function<std::optional<FileFailure>(SessionParser& parser)>;

// Tallies what `feed_logs` hands to one SessionParser, made over program's Settings, TodayKey and
// tally, from empty tally files, then writes the tally files in one write each. False when a
// failure of the reading, of the parser, or of a write to a tally file was reported; the tally
// files then stay.
bool TallyAfresh(Program& program, const FeedLogs& feed_logs);

// Reads every log of the list and tallies today's sessions, from empty tally files; what it could
// not read is in program.scan. False when a failure of the parser, or of a write to a tally file,
// was reported and the run is to end; the tally files then stay.
bool ScanActivityLogs(Program& program);

// The message for a parser failure that ends the run, or nothing for a failure that only skips
// its step.
const char* FatalFailureText(host::IoError kind);

}  // namespace nv
