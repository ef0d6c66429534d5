// The scan of today's sessions in the activity logs named by NVTALLY.ACT, and the session parser.
// Every rule is a case-sensitive substring test or a cut of fixed columns, made in a binding
// order; see ParseSessions in scan.cpp.
#pragma once

#include <string>
#include <string_view>

#include "platform/host.h"

namespace nv {

struct Program;

inline constexpr char kLogListName[] = "NVTALLY.ACT";
inline constexpr std::string_view kSeparator = "----------------------------------------";

struct ParserState {
  std::string current_line;  // CurrentLine
  bool session_open = false;  // SessionOpen
  std::string parsed_name;   // ParsedName
  std::string parsed_from;   // ParsedFrom
  std::string parsed_time;   // ParsedTime
  std::string parsed_door;   // ParsedDoor
  host::File current_log;    // CurrentLog, open and locked while it is read
};

// The kinds of activity-log line; a line may be of several.
bool IsSeparator(std::string_view line);
bool IsHeader(std::string_view line, std::string_view today_key);
bool IsClient(std::string_view line);
bool IsMessage(std::string_view line);
bool IsDownload(std::string_view line);
bool IsUpload(std::string_view line);
bool IsDoor(std::string_view line);
bool IsFailedLogin(std::string_view line);
bool IsSignOff(std::string_view line);

// 60 times the number in columns 1-2 plus the number in columns 4-5 (hh:mm).
int MinuteOfLine(std::string_view line);

// Reads every log of the list and tallies today's sessions, from empty tally files. False when a
// failure of the parser was reported and the run is to end; the tally files then stay.
bool ScanActivityLogs(Program& program);

// The message for a parser failure that ends the run, or nothing for a failure that only skips
// its step.
const char* FatalFailureText(host::IoError kind);

}  // namespace nv
