// Sends a file that is being written to the disk, on a thread of its own, each time another
// `step` bytes have been written, so that the flush that must come before a replace finds little
// left to do and the wait for the disk overlaps the copying.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/host.h"

namespace nv {

struct EarlyFlush {
  // `file` stays open until this is gone.
  EarlyFlush(host::File& file, uint64_t step);
  ~EarlyFlush();
  EarlyFlush(const EarlyFlush&) = delete;
  EarlyFlush& operator=(const EarlyFlush&) = delete;

  void Written(uint64_t bytes);

  // The first failure of an early flush. The host reports a failed write-back once only, so a
  // later flush may not see it again.
  host::IoError error();

 private:
  void Run();

  host::File& file_;
  const uint64_t step_;
  std::mutex mutex_;
  std::condition_variable wake_;
  uint64_t written_ = 0;
  bool stop_ = false;
  host::IoError error_ = host::IoError::None;
  std::thread thread_;  // last, so that it starts when the rest is ready
};

}  // namespace nv
