// Every day the logs hold, tallied in one reading of the logs. Each day has a parser of its own,
// the daily program's, run as that day's daily run would run it (its key in place of TodayKey,
// standing whole) with the tally kept in memory; the reading routes each line to the parsers it
// can matter to.
//
// The logs are read side by side, day by day, so that a day is finished and handed over as soon
// as every log has passed it, and memory holds only the days being read. Each day still sees the
// logs in list order, as the daily run reads them. A log that goes back in time (edited, or a
// node's clock set wrong) makes the reading find first the few days that come back out of order,
// read those alone the plain way (each log whole in turn), and then read side by side again,
// handing each of them over in its place.
#pragma once

#include <array>
#include <climits>
#include <functional>
#include <map>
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

// What the reading saw of one log, for a later reading to go on from.
struct LogSeen {
  bool read = false;
  uint64_t end = 0;  // where the reading of it stopped: its length when it was opened
  // By DayNumber, where the first line that names the day begins, of each day the log names in
  // a header line after the reading's start.
  std::map<long long, uint64_t> first_line;
  long long last_day = -1;      // the newest day of the log's last header line
  uint64_t last_header_at = 0;  // where that line begins
};

// Where each log's reading begins when it goes on from an earlier reading, by the log's name in
// the list (a log not named is read whole), at the start of a separator line. Days before
// `whole_from` are not whole in such a reading: their beginning lies before.
struct ReadingStart {
  std::map<std::string, uint64_t> offsets;
  long long whole_from = LLONG_MIN;
};

struct DayScan {
  std::vector<std::string> logs;      // the names read, in list order
  std::vector<std::string> skipped;   // names in the list whose file does not exist
  std::vector<FileFailure> problems;  // logs that could not be read: the figures are incomplete
  bool list_found = false;
  bool side_by_side = true;   // false: the logs were out of time order and read one by one
  std::vector<LogSeen> seen;  // by the log's place in the list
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
                    const Progress& progress = {}, const LogWaits& waits = {},
                    const ReadingStart& start = {});

}  // namespace nv::trends
