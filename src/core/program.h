// What main wires together at start: the run's day and Settings, the tally, and what the parts of a
// run hand on to each other (the day's sums, what the scan could not read, the message boxes).
// Each piece has its owner's type; the session parser is made for each reading of the day, over
// the Settings, TodayKey and the tally (ScanActivityLogs), and is no part of this record.
#pragma once

#include <string>

#include "core/day_totals.h"
#include "core/log_access.h"
#include "core/log_search.h"
#include "core/logs_to_read.h"
#include "core/messages.h"
#include "core/scan.h"
#include "core/settings.h"
#include "core/tally.h"
#include "platform/host.h"

namespace nv {

struct Program {
  std::string program_dir;    // where NVTALLY.INI lives
  std::string install_dir;    // where the companion programs and the bundled help file lie
  std::string argument_text;  // the whole text after the program's name
  host::Date today;
  std::string today_key;  // TodayKey, formed once at start
  Settings settings;
  TallyState tally;
  DayTotals totals;
  ScanReport scan;     // what the last scan could not read
  LogWaits log_waits;  // how long a reader of a log waits for its lock and for its rewrite
  unsigned log_threads = LogSearchThreads();  // how many logs are searched at once
  host::File run_lock;  // held to the end of the run; closing every file leaves it alone
  Messages* messages = nullptr;
};

// Closes every file the program holds open: the tally's (CloseEveryFile over the tally).
void CloseEveryFile(Program& program);

// What a reader of the logs outside the scan needs of the run.
LogsToRead ReadingOf(const Program& program);

// The two tests start-up makes on the argument text.
bool TrimmerTest(std::string_view argument_text);  // the trimmer runs
bool BatchTest(std::string_view argument_text);    // the run is a batch run

}  // namespace nv
