// Generates BBS log directories for the benchmarks, the comparison tests and the demo: activity
// logs of several nodes, the server log and the log list, as a multi-node Wildcat board writes
// them, optionally laced with the damage and abuse that real boards see (hostile mode).
#pragma once

#include <cstdint>
#include <string>

namespace nvgen {

struct Day {
  int year = 1997;
  int month = 3;
  int day = 20;
};

// M/D/YY, as the logs write dates.
std::string DateKey(const Day& day);

struct LogOptions {
  Day today;
  int nodes = 4;
  int days = 3;  // days of logs per node, today the last
  // The earlier days end this many days before today (1: the day before): a week of December
  // before a day of January.
  int gap = 1;
  uint64_t seed = 1;
  bool hostile = false;
  // When set, earlier days are added (going further back) until the logs hold about this many
  // bytes in all; today's sessions stay one day at the end.
  uint64_t bytes = 0;
  int sessions_per_day = 10;  // per node
  int today_sessions = 0;     // per node today; 0: as on the other days
  // Bot sessions today, each with a distinct failed-login name, spread over the nodes.
  int bot_names = 0;
  // Today's sessions: callers drawn from this many distinct names (0: a few dozen), and up to
  // this many activity lines each.
  int callers = 0;
  int activities = 8;
  // A demo's logs, as a board holds them at this minute of today (0 to 1439): today's lines all
  // before it, each kind of session among them (doors, uploads, downloads, messages, a failed
  // login) and one caller on line now; no line of the board's own that carries a date. -1: off.
  int now_minute = -1;
};

// Writes ACTIVITY.1 .. ACTIVITY.<nodes>, WILDCAT.LOG and NVTALLY.ACT into `dir` (which must
// exist), streaming, so sets of any size fit in little memory. False when a file cannot be
// written.
bool WriteLogSet(const LogOptions& options, const std::string& dir);

}  // namespace nvgen
