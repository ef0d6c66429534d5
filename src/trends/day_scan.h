// Every day the logs hold, tallied in one reading of the logs. Each day has a parser of its own,
// the daily program's, run as that day's daily run would run it (its key in place of TodayKey,
// standing whole) with the tally kept in memory; the reading routes each line to the parsers it
// can matter to.
//
// The logs are read side by side, day by day, so that a day is finished and handed over as soon
// as every log has passed it, and memory holds only the days being read. Each day still sees the
// logs in list order, as the daily run reads them. A log that goes back in time (edited, or a
// node's clock set wrong) makes the reading start over the plain way: each log whole in turn,
// every day held to the end.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/file_failure.h"
#include "core/log_access.h"
#include "core/session_parser.h"
#include "core/settings.h"
#include "core/tally.h"
#include "platform/host.h"

namespace nv::trends {

// One day: its tally as the daily run of that day would leave NVUSERS.DAT and NVGAMES.DAT, the
// parser that counts into it, and what the parser told beside it.
struct DayTally : SessionEvents {
  DayTally(const Settings& settings, const host::Date& day);
  DayTally(const DayTally&) = delete;
  DayTally& operator=(const DayTally&) = delete;

  const host::Date date;
  TallyState tally;  // in memory
  // The daily run's parser, with the day's key in place of TodayKey, standing whole.
  SessionParser parser;
  std::array<int, 24> calls_by_hour{};
  std::vector<int> calls_by_log;                      // by the log's place in the list
  std::unordered_map<std::string, int> failed_names;  // name tried -> times
  int failed_logins = 0;
  std::vector<int> last_minute;  // by caller record, the latest header minute of a call
  // Whether every log that holds the day holds its beginning: an earlier day or a separator
  // comes before its first header in each. A trim cuts the separator before its cutoff day.
  bool whole = true;
  const std::vector<std::string>* log_names = nullptr;  // the list's logs, for calls_by_log
  // The reading's bookkeeping.
  size_t log_index = 0;             // the log being fed, by its place in the list
  unsigned long long fed_line = 0;  // the last line fed, numbered over all the logs

  void CallCounted(const TallyState& tally, int sign_on_minute) override;
  void FailedLogin(std::string_view name) override;
};

struct DayScan {
  std::vector<std::string> logs;      // the names read, in list order
  std::vector<std::string> skipped;   // names in the list whose file does not exist
  std::vector<FileFailure> problems;  // logs that could not be read: the figures are incomplete
  bool list_found = false;
  bool side_by_side = true;  // false: the logs were out of time order and read one by one
};

inline constexpr long long kNoDay = -1;

// Where the finished days go.
struct DaySink {
  virtual ~DaySink() = default;
  // Before the first day, and again whenever the reading starts over (forget every day handed
  // over before): the DayNumber of the newest day the logs hold, or kNoDay when they hold none.
  virtual void Begin(long long newest) = 0;
  // Each day whose key stands in a header line, oldest first.
  virtual void Day(const DayTally& day) = 0;
};

// Progress: the log being read (its place in the list and the list's length) and the part of all
// the logs read so far, from 0 to 1.
using Progress =
    std::function<void(const std::string& log, size_t index, size_t count, double part)>;

// Reads the logs of settings.log_path's list and hands every day whose key stands in a header
// line the daily parser would see to `sink`. Two-digit years are placed around `around`. Each
// log is opened as every reader opens it, with `waits`, and read without its lock up to where it
// ended then; a log seen rewritten meanwhile starts the reading over.
DayScan ScanAllDays(const Settings& settings, const host::Date& around, DaySink& sink,
                    const Progress& progress = {}, const LogWaits& waits = {});

}  // namespace nv::trends
