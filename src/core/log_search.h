// The logs searched side by side. One thread cannot search a log much faster than the kernel
// copies it, but the logs of the nodes are separate files: each is opened (with the wait for a
// rewrite under way, as every reader opens a log), searched for the first line that matters to its
// reader, and held open from there, on threads of their own, while the reader goes through the
// logs in the order of the list from where each search stopped. No log stays locked past its
// opening: each is searched, and then read, up to where it ended then (LogWatch), so a reader
// that waits for one log keeps no node waiting on another.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/log_access.h"
#include "core/log_watch.h"
#include "platform/host.h"

namespace nv {

// What the search of one log found.
struct SearchedLog {
  std::string path;
  LogOpening opening;
  // Open while opening.Readable(), until the last reader is done; not locked. A reader reads it
  // on under a copy of the search's watch, which carries the search's last look.
  host::File file;
  std::optional<LogWatch> watch;
  bool rewritten = false;      // the search saw the log rewritten: it is to be read afresh
  bool reached_first = false;  // a line holding the first text was found
  bool found = false;          // and from that line on, one holding the second
  uint64_t start = 0;          // where the line found begins
  host::IoError error = host::IoError::None;  // the read failure that ended the search
  bool error_in_second = false;               // it happened in the search for the second text
  // The threads this log's search, and the work that goes on from it, may use: a large log that
  // is searched alone is searched in ranges.
  unsigned threads = 1;
  // What the search's reader made of the log from the line found on (LogSearch's `then`).
  std::shared_ptr<void> then;
};

// Work on a log found, done on the search's thread right after the search: it reads from
// log.start under log.watch and keeps what it made in log.then; it may throw LogRewritten.
using AfterSearch = std::function<void(SearchedLog& log)>;

// As many threads as the processors this process may use, 8 at most: more logs than that are
// never read at once faster.
unsigned LogSearchThreads();

// Searches each log of `paths` (a list in reading order; a file may be named more than once, or
// under two names, and is then opened and searched once) for its first line holding `first`,
// then, from that line on, for the first line holding `second` (the first line itself when
// `second` is empty); `then`, when given, goes on with each log found.
class LogSearch {
 public:
  LogSearch(const std::string& log_path, std::vector<std::string> paths, std::string first,
            std::string second, const LogWaits& waits, unsigned threads = LogSearchThreads(),
            AfterSearch then = {});
  ~LogSearch();
  LogSearch(const LogSearch&) = delete;
  LogSearch& operator=(const LogSearch&) = delete;

  // The search of paths[i], done on this thread when no other has begun it, waited for otherwise.
  SearchedLog& Take(size_t i);
  // The reader is done with paths[i]: the log is closed, and what `then` made of it dropped, when
  // no later index names it.
  void Done(size_t i);

 private:
  struct Slot {
    SearchedLog log;
    size_t last_index = 0;
    bool begun = false;
    bool ended = false;
  };

  void Search(Slot& slot);
  void SearchFromStart(SearchedLog& log);
  Slot* NextUnbegun();  // with mutex_ held
  void Work();

  const std::string log_path_;
  const std::string first_;
  const std::string second_;
  const LogWaits waits_;
  const AfterSearch then_;
  const unsigned threads_;
  std::vector<std::unique_ptr<Slot>> slots_;
  std::vector<size_t> slot_of_;  // for each index of the list
  size_t next_ = 0;              // the first slot that may not have begun
  bool stopping_ = false;
  std::mutex mutex_;
  std::condition_variable ended_;
  std::vector<std::thread> helpers_;
};

}  // namespace nv
