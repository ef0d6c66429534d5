// Reading a log without its lock, so that no node waits while it is read. Outside a rewrite a log
// only grows at its end: a reader that saw its size under the lock (OpenLogToRead) lets the lock
// go and reads up to there while the nodes append. A rewrite (a trim, an editor's save) changes
// bytes before that point. While it runs it is seen through its journal, which lies in LogPath
// from before the rewrite's first change to after its last; one that ended since the last look is
// seen by the log's rewrite mark. Another program's edit in place is seen as far as the bytes show
// it: the log got shorter, or the bytes just before where the reading had got to are no longer
// those it read. The reader looks after each block it reads.
#pragma once

#include <cstdint>
#include <string>

#include "core/journal_hold.h"
#include "core/line_reader.h"
#include "core/rewrite_mark.h"
#include "platform/host.h"

namespace nv {

// Thrown by a reading that saw its log being rewritten: what it read may hold lines twice or
// miss some, so the reading is void and starts over (the opening then waits for the rewrite).
struct LogRewritten {
  std::string path;
};

// How often a reading seen rewritten is made, each after the rewrite, before its log is left
// out as being rewritten.
inline constexpr int kLogReadings = 3;

// What a log left out after kLogReadings readings seen rewritten is held back by.
inline const JournalHold kRewrittenWhileRead{JournalState::Running, {}};

// How many bytes before the point a reading had got to are compared at the next look.
inline constexpr uint64_t kWatchMarkBytes = 4096;

// FNV-1a over the `bytes` bytes before `end` (fewer at the file's start): enough to tell an
// append from a rewrite of what came before.
host::IoError MarkBefore(host::File& file, uint64_t end, uint64_t bytes, uint64_t& mark);

class LogWatch {
 public:
  // `file`: the log `path` as OpenLogToRead opened it, `size` what the opening saw. The log's
  // rewrite mark is taken here, under the lock, which then goes.
  LogWatch(std::string log_path, std::string path, host::File& file, uint64_t size);
  // The same watch, its last look included, over the handle the log was moved to.
  LogWatch(const LogWatch& watch, host::File& file);
  LogWatch(const LogWatch&) = delete;
  LogWatch& operator=(const LogWatch&) = delete;

  // Throws LogRewritten when a journal concerns the log now, its rewrite mark changed, the log got
  // shorter, or the bytes before where the reading had got to at the last look changed.
  void Check() const;
  // Check, then the reading has got to `read_to`: the next look compares the bytes before it.
  void ReadTo(uint64_t read_to);
  // A LineReader's bound: the size seen, and a ReadTo after each block. The watch must outlive
  // the reader.
  ReadBound Bound();
  uint64_t size() const { return size_; }
  // The log's rewrite mark at the opening.
  const RewriteMark& rewrites() const { return rewrites_; }

 private:
  std::string log_path_;
  std::string path_;
  host::File& file_;
  uint64_t size_;
  RewriteMark rewrites_;
  uint64_t mark_end_ = 0;  // where the reading had got to at the last look
  uint64_t mark_ = 0;      // a hash of the kWatchMarkBytes before mark_end_
};

}  // namespace nv
