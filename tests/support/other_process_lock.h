// A whole-file lock held by another process for as long as the object lives, as a BBS node or a
// second copy of the program would hold it.
#pragma once

#include <sys/types.h>

#include <string>

namespace nvtest {

struct OtherProcessLock {
  explicit OtherProcessLock(const std::string& path);
  ~OtherProcessLock();
  OtherProcessLock(const OtherProcessLock&) = delete;
  OtherProcessLock& operator=(const OtherProcessLock&) = delete;

  bool locked = false;  // the other process holds the lock

 private:
  pid_t child_ = -1;
  int release_ = -1;
};

}  // namespace nvtest
