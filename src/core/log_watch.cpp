#include "core/log_watch.h"

#include <utility>

namespace nv {

LogWatch::LogWatch(std::string log_path, std::string path, host::File& file, uint64_t size)
    : log_path_(std::move(log_path)), path_(std::move(path)), file_(file), size_(size) {
  host::UnlockWhole(file_);
}

void LogWatch::Check() const {
  uint64_t now = 0;
  if (FindJournalHold(log_path_, path_, file_).state != JournalState::None ||
      (host::Size(file_, now) == host::IoError::None && now < size_)) {
    throw LogRewritten{path_};
  }
}

ReadBound LogWatch::Bound() const {
  return {size_, [this] { Check(); }};
}

}  // namespace nv
