// The command line of nvtally-trends: options, the run, and the exit status a scheduler reads.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/usage.h"
#include "trends/day_scan.h"

namespace nv::trends {

inline constexpr int kTrendsOk = 0;
inline constexpr int kTrendsUnreadableLog = 1;    // a log named in the list could not be read
inline constexpr int kTrendsUsage = 2;            // a bad option
inline constexpr int kTrendsNoConfiguration = 3;  // none, unreadable, or an empty log path
inline constexpr int kTrendsNoLogList = 4;
inline constexpr int kTrendsCannotWrite = 5;
inline constexpr int kTrendsHistoryUnusable = 6;  // damaged, foreign or later: the logs alone

struct TrendsRun {
  std::string program_dir;                      // where NVTALLY.INI lies
  host::Date today;                             // places two-digit years
  std::vector<std::string> args;                // after the program's name
  std::function<void(const std::string&)> say;  // one line for standard error, without its end
  Progress progress;                            // empty: no meter
  std::string made_at;                          // when the run began, as the page's foot shows it
};

// Runs with the options in run.args; --help and --version are answered before, by the program.
int RunTrends(const TrendsRun& run);

extern const char kTrendsUsageText[];
std::span<const ExitStatusRow> TrendsExitStatuses();
// Whether an option asks for the usage or the version, which is answered before anything else.
InfoRequest AskedForTrendsInfo(const std::vector<std::string>& args);

}  // namespace nv::trends
