/*
 * Checks how whole-file locks behave when two holders want the same file. The first two tests let
 * an OtherProcessLock hold the log while LockWholeWaiting tries for it, once with the holder
 * leaving in time and once with it staying. The last test sets two handles of this process against
 * each other through LockWhole, one pair of lock kinds at a time.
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
  // Held by pointer so that the thread below can end the lock early with reset().
  auto other = std::make_unique<nvtest::OtherProcessLock>(path);
  ASSERT_TRUE(other->locked);
  std::thread release([&] {
    // 150 ms lies far inside the 5000 ms bound, so success comes from the release.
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
  // Taken after Open, so that only the wait is measured.
  const auto start = steady_clock::now();
  EXPECT_EQ(host::LockWholeWaiting(file, milliseconds(100)), host::IoError::PermissionDenied);
  // Only a lower bound is checked, as a busy machine may overshoot it.
  EXPECT_GE(steady_clock::now() - start, milliseconds(100));
  EXPECT_FALSE(file.locked);
}

// Readers share a lock and never wait on each other; a writer's lock keeps every other out.
TEST(LockWhole, SharedLocksKeepOutOnlyExclusiveOnes) {
  using Kind = host::LockKind;
  const struct {
    Kind first, second;
    host::IoError second_gets;
  } cases[] = {
      {Kind::Shared, Kind::Shared, host::IoError::None},
      {Kind::Shared, Kind::Exclusive, host::IoError::PermissionDenied},
      {Kind::Exclusive, Kind::Shared, host::IoError::PermissionDenied},
      {Kind::Exclusive, Kind::Exclusive, host::IoError::PermissionDenied},
  };
  nvtest::TempDir dir;
  const std::string path = dir.File("ACTIVITY.1");
  nvtest::WriteFile(path, "line\r\n");
  for (const auto& c : cases) {
    // New handles for each row, since all rows lock the same path.
    host::File first, second;
    ASSERT_EQ(host::Open(path, host::OpenMode::Read, first), host::IoError::None);
    // A second open in the same process: process-owned locks, such as classic POSIX record locks,
    // would not conflict here.
    ASSERT_EQ(host::Open(path, host::OpenMode::Read, second), host::IoError::None);
    ASSERT_EQ(host::LockWhole(first, c.first), host::IoError::None);
    EXPECT_EQ(host::LockWhole(second, c.second), c.second_gets);
    // Readers beside each other still read.
    if (c.second_gets == host::IoError::None) {
      char byte = 0;
      size_t got = 0;
      EXPECT_EQ(host::ReadAt(second, 0, &byte, 1, got), host::IoError::None);
      EXPECT_EQ(got, 1u);
    }
  }
}

}  // namespace
