// The log trimmer, TrimLogs: at most once a day, at an interactive start or a run of nvtally-trim
// (trim_program.h), cuts every activity log of the list and the server log down to the lines from
// the first line of the cutoff day on, each log by TrimOneLog (trim_one_log.h).
#pragma once

#include <functional>
#include <string>

#include "core/program.h"
#include "core/work_files.h"  // kLastTrimFileName, the day of the last trim

namespace nv {

// What a day's trim came to, for a caller that tells it in its own way.
enum class TrimOutcome {
  NotWanted,      // TrimDays is blank or NONE: nothing was read
  DoneToday,      // the day of the last trim is today
  NoLastTrim,     // the day of the last trim is missing (FileNotFound), empty (None), or unreadable
  Trimmed,        // every log trimmed, and today is the day of the last trim
  LogListFailed,  // the log list could not be read
  LogFailed,      // a log could not be trimmed: the trim stopped there
  DayNotWritten,  // the day of the last trim could not be written
  HistoryFailed,  // the days about to be cut could not be stored: no log was touched
};

struct TrimResult {
  TrimOutcome outcome = TrimOutcome::NotWanted;
  std::string file;  // the file a failure concerns, in the program's path form
  host::IoError error = host::IoError::None;
  std::string cutoff_key;  // Trimmed: the first day the logs keep
  std::string why;         // HistoryFailed: what is wrong with the history
};

// The day test and the trim, telling nothing: `before_trim` is called once the day test has
// found the logs untrimmed. Every day the logs hold whole is stored in the history first; where
// that fails, no log is touched. What was trimmed before a failure stays trimmed, and the day of
// the last trim then stays as it was.
TrimResult TrimLogsOnce(Program& program, const std::function<void()>& before_trim);

// The text that tells the SysOp of a complete trim: TrimDays, the cutoff day and TodayKey.
std::string TrimmedText(const Settings& settings, const std::string& today_key,
                        const TrimResult& result);

// Makes today the day of the last trim, replacing the file whole.
host::IoError WriteLastTrim(const std::string& log_path, const std::string& today_key);

// Trims the logs as start-up asks; `centre_main_window` places the main window before the
// trim starts. Shows its message through program.messages.
void TrimLogs(Program& program, const std::function<void()>& centre_main_window);

}  // namespace nv
