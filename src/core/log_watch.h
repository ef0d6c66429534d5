// Reading a log without its lock, so that no node waits while it is read. Outside a rewrite a log
// only grows at its end: a reader that saw its size under the lock (OpenLogToRead) lets the lock
// go and reads up to there while the nodes append. A rewrite (a trim, an editor's save) changes
// bytes before that point; it is seen through its journal, which lies in LogPath from before the
// rewrite's first change to after its last. The reader looks after each block it reads: the
// bytes read since the last look are as they were when no journal concerns the log now and the
// log is no shorter than it was.
#pragma once

#include <cstdint>
#include <string>

#include "core/journal_hold.h"
#include "core/line_reader.h"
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

class LogWatch {
 public:
  // `file`: the log `path` as OpenLogToRead opened it, `size` what the opening saw. Its lock
  // goes here.
  LogWatch(std::string log_path, std::string path, host::File& file, uint64_t size);

  // Throws LogRewritten when a journal concerns the log now, or the log got shorter.
  void Check() const;
  // A LineReader's bound: the size seen, and a Check after each block.
  ReadBound Bound() const;
  uint64_t size() const { return size_; }

 private:
  std::string log_path_;
  std::string path_;
  host::File& file_;
  uint64_t size_;
};

}  // namespace nv
