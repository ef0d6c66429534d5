#include "core/log_watch.h"

#include <algorithm>
#include <utility>

namespace nv {

host::IoError MarkBefore(host::File& file, uint64_t end, uint64_t bytes, uint64_t& mark) {
  const uint64_t from = end - std::min(end, bytes);
  std::string read(static_cast<size_t>(end - from), '\0');
  size_t got = 0;
  if (const host::IoError err = host::ReadAt(file, from, read.data(), read.size(), got);
      err != host::IoError::None) {
    return err;
  }
  mark = 14695981039346656037ull;
  for (size_t i = 0; i < got; ++i) {
    mark = (mark ^ static_cast<unsigned char>(read[i])) * 1099511628211ull;
  }
  if (got < read.size()) mark = ~mark;  // cut short: never the mark of the whole span
  return host::IoError::None;
}

LogWatch::LogWatch(std::string log_path, std::string path, host::File& file, uint64_t size)
    : log_path_(std::move(log_path)),
      path_(std::move(path)),
      file_(file),
      size_(size),
      rewrites_(ReadRewriteMark(path_)) {
  host::UnlockWhole(file_);
}

LogWatch::LogWatch(const LogWatch& watch, host::File& file)
    : log_path_(watch.log_path_),
      path_(watch.path_),
      file_(file),
      size_(watch.size_),
      rewrites_(watch.rewrites_),
      mark_end_(watch.mark_end_),
      mark_(watch.mark_) {}

namespace {

// Marks unknown at the opening and still unknown tell nothing: a marks file damaged for good
// would void every reading of every log beside it. The journal and the bytes tell then.
bool MarkChanged(const RewriteMark& before, const RewriteMark& now) {
  return (before.known || now.known) && !NotRewrittenSince(before, now);
}

}  // namespace

void LogWatch::Check() const {
  // A look that cannot be made sees nothing: the reading meets the failure itself.
  uint64_t now = 0;
  uint64_t mark = 0;
  if (FindJournalHold(log_path_, path_, file_).state != JournalState::None ||
      MarkChanged(rewrites_, ReadRewriteMark(path_)) ||
      (host::Size(file_, now) == host::IoError::None && now < size_) ||
      (mark_end_ > 0 &&
       MarkBefore(file_, mark_end_, kWatchMarkBytes, mark) == host::IoError::None &&
       mark != mark_)) {
    throw LogRewritten{path_};
  }
}

void LogWatch::ReadTo(uint64_t read_to) {
  Check();
  mark_end_ = std::min(read_to, size_);
  if (MarkBefore(file_, mark_end_, kWatchMarkBytes, mark_) != host::IoError::None) mark_end_ = 0;
}

ReadBound LogWatch::Bound() {
  return {size_, [this](uint64_t read_to) { ReadTo(read_to); }};
}

}  // namespace nv
