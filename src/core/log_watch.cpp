#include "core/log_watch.h"

#include <algorithm>
#include <utility>

namespace nv {

namespace {

// FNV-1a over the bytes before `end`; one that cannot be read whole marks nothing it could match.
uint64_t MarkBefore(host::File& file, uint64_t end) {
  const uint64_t from = end - std::min(end, kWatchMarkBytes);
  std::string bytes(static_cast<size_t>(end - from), '\0');
  size_t got = 0;
  if (host::ReadAt(file, from, bytes.data(), bytes.size(), got) != host::IoError::None) return 0;
  uint64_t mark = 14695981039346656037ull;
  for (size_t i = 0; i < got; ++i)
    mark = (mark ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
  return got < bytes.size() ? ~mark : mark;
}

}  // namespace

LogWatch::LogWatch(std::string log_path, std::string path, host::File& file, uint64_t size)
    : log_path_(std::move(log_path)), path_(std::move(path)), file_(file), size_(size) {
  host::UnlockWhole(file_);
}

LogWatch::LogWatch(const LogWatch& watch, host::File& file)
    : log_path_(watch.log_path_),
      path_(watch.path_),
      file_(file),
      size_(watch.size_),
      mark_end_(watch.mark_end_),
      mark_(watch.mark_) {}

void LogWatch::Check() const {
  uint64_t now = 0;
  if (FindJournalHold(log_path_, path_, file_).state != JournalState::None ||
      (host::Size(file_, now) == host::IoError::None && now < size_) ||
      (mark_end_ > 0 && MarkBefore(file_, mark_end_) != mark_)) {
    throw LogRewritten{path_};
  }
}

void LogWatch::ReadTo(uint64_t read_to) {
  Check();
  mark_end_ = std::min(read_to, size_);
  mark_ = MarkBefore(file_, mark_end_);
}

ReadBound LogWatch::Bound() {
  return {size_, [this](uint64_t read_to) { ReadTo(read_to); }};
}

}  // namespace nv
