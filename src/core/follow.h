// Following the board: while a window follows the logs, each update reads only what the BBS
// appended since the last one, then tallies the day afresh from the lines kept for each log, so
// that the tally files hold what a fresh start would make of the logs at that moment. Reading
// may wait for a node's lock or a rewrite, so it touches no Program and may run on a thread of
// its own; the tally that follows costs only the day's own lines.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/followed_log.h"
#include "core/scan.h"
#include "platform/host.h"

namespace nv {

struct Program;

// How often a follower looks at the logs when no notification comes: a write is in its figures
// within 2 s on a file system that sends none.
inline constexpr int kFollowPollMs = 1500;
// Notifications that come close together make one update.
inline constexpr int kFollowGatherMs = 100;

struct FollowedBoard {
  std::string log_path;  // LogPath of the readings
  host::Date today;
  std::string today_key;  // the day the kept lines belong to
  bool new_day = false;   // the last reading began a new day
  bool changed = true;    // the last reading found something a tally would count differently
  // The log list in its order, a name listed twice tallied twice, as the scan does.
  struct Listed {
    std::string name;
    std::string path;
    bool readable = false;  // read by the last reading
    bool operator==(const Listed&) const = default;
  };
  std::vector<Listed> listed;
  std::map<std::string, FollowedLog> logs;  // by path
  ScanReport report;                        // what the last reading could not read
};

// One reading: the day from the host's clock (a new day starts every log afresh), the log list,
// and what was appended to each log it names. Logs no longer listed, or gone, are forgotten.
void ReadBoard(FollowedBoard& board, const std::string& log_path, const LogWaits& waits);

// Who is on line now, by node log: the caller of its last session of the day that has not yet
// signed off or ended (OnLineNow).
struct OnLine {
  std::string log_name;
  std::string caller;
};

struct BoardTally {
  bool written = false;  // false: a failure of the tally files was reported
  std::vector<OnLine> on_line;
};

// The day's tally from the last reading, as a start would make it: program's TodayKey becomes
// the board's day, program.scan what the reading could not read, and the tally files are written
// as the scan writes them.
BoardTally TallyBoard(const FollowedBoard& board, Program& program);

}  // namespace nv
