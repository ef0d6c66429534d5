/*
 * Several threads search a list of logs while one reader collects the results in list order. The
 * constructor turns the paths into slots, one per distinct file, and starts the helpers. Work on a
 * helper and Take on the reader's thread both claim a slot by setting `begun` under the mutex, run
 * Search without it, then set `ended` under it again. A slot's log thus belongs to its claimant
 * until `ended` hands it to the reader, who gives it up through Done.
 */
#include "core/log_search.h"

#include <algorithm>

#include "core/line_reader.h"
#include "core/log_watch.h"
#include "core/range_search.h"

namespace nv {

unsigned LogSearchThreads() { return std::min(host::UsableProcessors(), 8u); }

namespace {

// What tells the file at `path` apart from every other; empty when it cannot be told, and the
// name then stands for a file of its own.
std::string IdentityOf(const std::string& path) {
  host::File file;
  std::string id;
  if (host::Open(path, host::OpenMode::Read, file) != host::IoError::None ||
      host::Identity(file, id) != host::IoError::None) {
    return {};
  }
  return id;
}

}  // namespace

LogSearch::LogSearch(const std::string& log_path, std::vector<std::string> paths, std::string first,
                     std::string second, const LogWaits& waits, unsigned threads, AfterSearch then)
    : log_path_(log_path),
      first_(std::move(first)),
      second_(std::move(second)),
      waits_(waits),
      then_(std::move(then)),
      threads_(std::max(threads, 1u)) {
  // A file is searched once, however many times and names the list gives it: each file gets one
  // slot, which every name of it shares.
  std::vector<std::string> identities;
  for (size_t i = 0; i < paths.size(); ++i) {
    std::string id = IdentityOf(paths[i]);
    size_t slot = slots_.size();
    if (!id.empty()) {
      // With no match this is identities.size(), which equals slots_.size() because both grow
      // together, so a new slot follows. An empty id is stored too, to keep them in step.
      slot = static_cast<size_t>(std::find(identities.begin(), identities.end(), id) -
                                 identities.begin());
    }
    if (slot == slots_.size()) {
      slots_.push_back(std::make_unique<Slot>());
      slots_.back()->log.path = std::move(paths[i]);
      identities.push_back(std::move(id));
    }
    // Overwritten by each later name of the file, so it ends as the highest index: for a, b, a the
    // first slot gets 2.
    slots_[slot]->last_index = i;
    slot_of_.push_back(slot);
  }
  // The reader's own thread searches too, whenever the log it needs next has not begun. Threads
  // the logs leave over go to their ranges.
  const size_t helpers = std::min<size_t>(threads_, slots_.size());
  // With 8 threads, 3 logs get 2 each, and 20 logs get 1 each.
  for (const auto& slot : slots_) {
    slot->log.threads = static_cast<unsigned>(std::max<size_t>(threads_ / slots_.size(), 1));
  }
  // Started last, since helpers read slots_ at once and the vector must not change under them.
  // Counting from 1 leaves the reader's share out: a single log gets no helper.
  for (size_t i = 1; i < helpers; ++i) helpers_.emplace_back([this] { Work(); });
}

LogSearch::~LogSearch() {
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    stopping_ = true;
  }
  // A helper looks at stopping_ only between logs, so this waits for searches under way.
  for (std::thread& helper : helpers_) helper.join();
}

void LogSearch::Search(Slot& slot) {
  SearchedLog& log = slot.log;
  log.opening = OpenLogToRead(log_path_, log.path, log.file, waits_);
  if (!log.opening.Readable()) return;
  log.watch.emplace(log_path_, log.path, log.file, log.opening.size);
  try {
    if (const unsigned ranges = RangesFor(log.watch->size(), log.threads); ranges > 1) {
      const LineFound found =
          FindLineInRanges(log.file, log.watch->size(), first_, second_, ranges, &*log.watch);
      log.reached_first = found.reached_first;
      log.found = found.found;
      log.start = found.start;
      log.error = found.error;
      log.error_in_second = found.error_in_second;
    } else {
      SearchFromStart(log);
    }
    // Inside the try, so that a rewrite noticed by `then_` marks the log as well.
    if (log.found && then_) then_(log);
  } catch (const LogRewritten&) {
    log.rewritten = true;
  }
}

void LogSearch::SearchFromStart(SearchedLog& log) {
  LineReader reader(log.file, 0, log.watch->Bound());
  std::string_view line;
  if (reader.SkipToLineContaining(first_, line)) {
    log.reached_first = true;
    // The line in hand is tested first, because the next skip begins after it.
    if (FindBytes(line, second_) != std::string_view::npos) {
      log.found = true;
    } else if (!reader.AtEnd()) {
      log.found = reader.SkipToLineContaining(second_, line);
      log.error_in_second = reader.error() != host::IoError::None;
    }
    log.start = reader.LineStart();
  }
  log.error = reader.error();
}

LogSearch::Slot* LogSearch::NextUnbegun() {
  while (next_ < slots_.size() && slots_[next_]->begun) ++next_;
  if (next_ == slots_.size()) return nullptr;
  slots_[next_]->begun = true;
  return slots_[next_].get();
}

void LogSearch::Work() {
  for (;;) {
    Slot* slot = nullptr;
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      if (stopping_ || !(slot = NextUnbegun())) return;
    }
    Search(*slot);
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      slot->ended = true;
    }
    ended_.notify_all();
  }
}

SearchedLog& LogSearch::Take(size_t i) {
  Slot& slot = *slots_[slot_of_[i]];
  std::unique_lock<std::mutex> hold(mutex_);
  if (!slot.begun) {
    slot.begun = true;
    hold.unlock();
    Search(slot);
    hold.lock();
    slot.ended = true;
  }
  // Passes at once when the search was done above or the slot was taken before under another
  // index.
  ended_.wait(hold, [&] { return slot.ended; });
  return slot.log;
}

// Touches the log without the mutex, so it must follow Take(i).
void LogSearch::Done(size_t i) {
  Slot& slot = *slots_[slot_of_[i]];
  if (slot.last_index != i) return;
  host::Close(slot.log.file);
  slot.log.then.reset();
}

}  // namespace nv
