// One activity log as a window that follows the board keeps it: the lines the session parser
// takes from it, read as far as its last whole line, the log's rewrite mark, and a hash of the
// bytes before that point, so that the next reading starts there, or from the log's start when
// the program rewrote the log (a trim, an editor's save: the mark tells, wherever the change
// lies) or the log was begun afresh (the hash tells). A log's lines chosen for the parser depend
// on that log alone (every session opens and ends inside one log), so the chosen lines of every
// log, handed to the day's parser in the list's order, tally exactly what a scan of the same bytes
// tallies.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/log_access.h"
#include "core/rewrite_mark.h"
#include "core/scan.h"

namespace nv {

// How many bytes before the point where a reading stopped are compared at the next one.
inline constexpr uint64_t kFollowMarkBytes = 4096;

struct FollowedLog {
  FollowedLog();
  ~FollowedLog();
  FollowedLog(FollowedLog&&) noexcept;
  FollowedLog& operator=(FollowedLog&&) noexcept;

  std::string path;
  uint64_t offset = 0;   // the end of the last whole line read
  uint64_t mark = 0;     // a hash of the kFollowMarkBytes before `offset`
  RewriteMark rewrites;  // the log's rewrite mark when it was read
  // The lines a scan would hand to the parser, from the first separator line on.
  std::vector<std::string> lines;
  uint64_t lines_end = 0;  // the end of the last of them
  // The bytes after the last line end: a line the BBS is still writing, which a scan reads as
  // the log's last line.
  std::string tail;

  // A parser over a tally of its own, in memory: it tells which line comes next to the parser.
  struct Chooser;
  std::unique_ptr<Chooser> chooser;
};

// What one reading of a log found.
struct LogReading {
  LogOpening opening;  // how the open went; the log was read only when Readable()
  host::IoError read_error = host::IoError::None;
  bool started_afresh = false;  // rewritten, begun again or seen for the first time
};

// Reads what was appended to `log` since its last reading, for the day `today_key`, opened with
// the waits of every reader and read without its lock (LogWatch). A log that cannot be read keeps
// what was read before; one that the program rewrote since, whose bytes before `offset` changed,
// or that got shorter, or that was seen rewritten while it was read, is read again from its start.
LogReading ReadAppended(FollowedLog& log, const std::string& log_path, const std::string& today_key,
                        const LogWaits& waits);

// Hands the log's lines to the day's parser, as a scan of the same bytes would, and ends the log.
// A failure of the tally files stays with the parser (SessionParser::Failure).
void FeedFollowedLog(const FollowedLog& log, SessionParser& parser);

// The caller on line now, or empty: the caller of the last session of the day in the log's whole
// lines whose header has been read and after which no sign-off, failed password check or
// separator line came. A scan's tally gives no header test to a log's last line; this does.
std::string OnLineNow(const FollowedLog& log);

}  // namespace nv
