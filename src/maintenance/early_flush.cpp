/*
 * Written adds to a count under the lock, and the thread flushes whenever at least step_ bytes
 * have come since its last flush began. Stopping does no final flush.
 */
#include "maintenance/early_flush.h"

namespace nv {

EarlyFlush::EarlyFlush(host::File& file, uint64_t step)
    : file_(file), step_(step), thread_([this] { Run(); }) {}

EarlyFlush::~EarlyFlush() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void EarlyFlush::Written(uint64_t bytes) {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    written_ += bytes;
  }
  wake_.notify_one();
}

host::IoError EarlyFlush::error() {
  std::lock_guard<std::mutex> hold(mutex_);
  return error_;
}

void EarlyFlush::Run() {
  std::unique_lock<std::mutex> hold(mutex_);
  uint64_t flushed = 0;
  for (;;) {
    wake_.wait(hold, [&] { return stop_ || written_ - flushed >= step_; });
    if (stop_) return;
    // Noted before the lock is released, so bytes written during the flush count towards the next
    // one.
    flushed = written_;
    hold.unlock();
    const host::IoError err = host::Flush(file_);
    hold.lock();
    if (error_ == host::IoError::None) error_ = err;
  }
}

}  // namespace nv
