// nvtally-trim: the once-a-day trim of an interactive start (TrimLogs, trim_logs.h), for a board
// without a display. It reads NVTALLY.INI as nvtally does, takes the run lock as the windows do,
// finishes what a killed run left half done, and trims by the same day test. A scheduler reads the
// outcome from the exit status; cron mails whatever it prints, so a run that did its job prints
// nothing unless asked, or unless it set a file aside that the SysOp should look at.
#pragma once

#include <chrono>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/usage.h"

namespace nv {

inline constexpr int kTrimOk = 0;
inline constexpr int kTrimFailed = 1;
inline constexpr int kTrimUsage = 2;
inline constexpr int kTrimNoConfiguration = 3;
inline constexpr int kTrimRunLockHeld = 5;
inline constexpr int kTrimNoLogList = 6;
inline constexpr int kTrimLogLocked = 7;
inline constexpr int kTrimHistoryFailed = 8;

struct TrimOptions {
  bool verbose = false;                  // tell what was done on standard output
  InfoRequest info = InfoRequest::None;  // --help or --version
  std::string bad;                       // an argument that is no option, or empty
};

TrimOptions ParseTrimOptions(const std::vector<std::string>& args);

// What the run tells: `say` on standard output (only with --verbose), `complain` on standard
// error; each gets one line without its end.
struct TrimReporter {
  std::function<void(const std::string&)> say;
  std::function<void(const std::string&)> complain;
};

// The run, for `program` with its directory and today's date set; the result is the exit status.
// The run lock is waited for up to `lock_wait`.
int RunTrimProgram(Program& program, const TrimReporter& report,
                   std::chrono::milliseconds lock_wait);

extern const char kTrimUsageText[];
std::span<const ExitStatusRow> TrimExitStatuses();

}  // namespace nv
