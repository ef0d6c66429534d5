// The scan of today's sessions in the activity logs named by NVTALLY.ACT, and the session parser.
// Every test on a line is a case-sensitive substring test or a cut of fixed columns, and the
// order of the tests decides what a line counts for (a line may be of several kinds at once); see
// SessionParser::Feed in scan.cpp.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_failure.h"
#include "core/line_kinds.h"
#include "core/tally.h"
#include "platform/host.h"

namespace nv {

struct Program;

inline constexpr std::string_view kSeparator = "----------------------------------------";

// What a companion of the daily tally learns beside the tally files: each call as it is counted,
// with the minute of its header line, and each failed password check acted on, with the name
// tried (empty when the line names none).
struct SessionEvents {
  virtual ~SessionEvents() = default;
  virtual void CallCounted(const TallyState& tally, int sign_on_minute) = 0;
  virtual void FailedLogin(std::string_view name) = 0;
};

struct ParserState {
  std::string current_line;   // CurrentLine
  bool session_open = false;  // SessionOpen
  std::string parsed_name;    // ParsedName
  std::string parsed_from;    // ParsedFrom
  std::string parsed_time;    // ParsedTime
  std::string parsed_door;    // ParsedDoor
  host::File current_log;     // CurrentLog, open while it is read (read as LogWatch says)
  SessionEvents* events = nullptr;
};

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

// 60 times the number in columns 1-2 plus the number in columns 4-5 (hh:mm).
int MinuteOfLine(std::string_view line);

// The session parser of one log, for the day of program.today_key, fed one line at a time from
// the log's first separator line on, so that one reading of a log can drive the parsers of
// several days. Feed may throw a FileFailure of one of the reported kinds from the tally files;
// the scan reports it and ends the run, as does any failure to write a tally file. Any other
// failure abandons only the step that raised it.
struct SessionParser {
  explicit SessionParser(Program& program);

  Program& program;
  const std::string caller_file;  // the tally files, named in a failure's message
  const std::string door_file;
  // The kinds of a line for program.today_key, made at the first line: a parser may be made
  // beside its Program, before the day it tallies is set.
  std::optional<LineKinds> kinds_of;
  int sign_on_minute = 0;         // SignOnMinute
  bool skipping_attempt = false;  // a failed login skips to the next separator line

  // The next line of the log; `last`: no line follows it.
  void Feed(std::string_view line, bool last);
  // The log has ended: a session still open is counted.
  void End();
  // What a line must contain to change anything: empty when every line counts.
  std::string_view Awaits() const;

 private:
  CallerRecord& caller();
  void FindOrAddCallerStep();
  void CloseSession();
  void HeaderStep(std::string_view line, unsigned kinds);
  void DetailSteps(std::string_view line, unsigned kinds);
  void RecordFailedLogin(unsigned kinds);
  void SignOffStep(std::string_view line, unsigned kinds);
};

// Tallies what `feed_logs` hands to SessionParsers, from parser state as fresh as a new
// process's and from empty tally files, then writes the tally files in one write each. False when
// a failure of the parser, or of a write to a tally file, was reported; the tally files then stay.
bool TallyAfresh(Program& program, const std::function<void()>& feed_logs);

// Reads every log of the list and tallies today's sessions, from empty tally files; what it could
// not read is in program.scan. False when a failure of the parser, or of a write to a tally file,
// was reported and the run is to end; the tally files then stay.
bool ScanActivityLogs(Program& program);

// The message for a parser failure that ends the run, or nothing for a failure that only skips
// its step.
const char* FatalFailureText(host::IoError kind);

}  // namespace nv
