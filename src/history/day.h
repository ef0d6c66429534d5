// One day's tally as the history keeps it: what the daily run of that day would have left in
// NVUSERS.DAT and NVGAMES.DAT, and what the trends reading counts beside the records.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/tally.h"
#include "platform/host.h"

namespace nv::history {

struct Day {
  host::Date date;
  std::vector<CallerRecord> callers;  // in record order
  std::vector<int> last_minute;       // by caller record, the latest header minute of a call; -1
  std::vector<DoorRecord> doors;      // in record order
  std::array<int, 24> calls_by_hour{};
  int failed_logins = 0;
  std::vector<std::pair<std::string, int>> failed_names;  // name tried -> times, by name
  std::vector<std::pair<std::string, int>> calls_by_log;  // log name -> calls, in list order
  // Callers with no call on any earlier day of the history or the logs, as counted when stored.
  int new_callers = 0;
  // Read from logs that had lost part of it (a trim cut its beginning), with no whole reading
  // before: its figures may fall short.
  bool partial = false;
};

// The day's sums over its caller records.
struct DaySums {
  int calls = 0, callers = 0, minutes = 0, doors = 0, messages = 0, downloads = 0, uploads = 0;
};
DaySums SumsOf(const Day& day);

}  // namespace nv::history
