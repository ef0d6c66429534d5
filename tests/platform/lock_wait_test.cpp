/*
 * Checks a bounded wait for a whole-file lock from both sides: a lock released in time is taken,
 * and one held past the bound is refused.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/host.h"
#include "support/other_process_lock.h"
#include "support/temp_dir.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

TEST(LockWholeWaiting, TakesALockReleasedWhileItWaits) {
  nvtest::TempDir dir;
  const std::string path = dir.File("WILDCAT.LOG");
  nvtest::WriteFile(path, "line\r\n");
  auto other = std::make_unique<nvtest::OtherProcessLock>(path);
  ASSERT_TRUE(other->locked);
  // The holder lets go after about 150 ms, far inside the 5000 ms bound, so success depends on
  // waiting, not on a free file.
  std::thread release([&] {
    std::this_thread::sleep_for(milliseconds(150));
    other.reset();
  });
  host::File file;
  ASSERT_EQ(host::Open(path, host::OpenMode::Read, file), host::IoError::None);
  EXPECT_EQ(host::LockWholeWaiting(file, milliseconds(5000)), host::IoError::None);
  release.join();
}

TEST(LockWholeWaiting, GivesUpAfterItsBound) {
  nvtest::TempDir dir;
  const std::string path = dir.File("WILDCAT.LOG");
  nvtest::WriteFile(path, "line\r\n");
  nvtest::OtherProcessLock other(path);
  ASSERT_TRUE(other.locked);
  host::File file;
  ASSERT_EQ(host::Open(path, host::OpenMode::Read, file), host::IoError::None);
  // Read before the call so the difference spans the whole wait; a steady clock keeps system time
  // changes out of it.
  const auto start = steady_clock::now();
  EXPECT_EQ(host::LockWholeWaiting(file, milliseconds(100)), host::IoError::PermissionDenied);
  EXPECT_GE(steady_clock::now() - start, milliseconds(100));
  EXPECT_FALSE(file.locked);
}

}  // namespace
