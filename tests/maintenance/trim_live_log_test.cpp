// The trim of a log that the BBS keeps writing: writers that lock around each append go on
// through repeated trims and lose nothing, the log stays the same file, and a full disk leaves
// it as it was.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "core/work_files.h"
#include "maintenance/trim_one_log.h"
#include "support/fault_seam.h"
#include "support/temp_dir.h"

namespace nv {
namespace {

using nvtest::FileExists;
using nvtest::ReadFile;
using nvtest::WriteFile;

// A segment of the log that the trim with the cutoff key "K<n>;" keeps from.
std::string Segment(int n, size_t size) {
  std::string lines =
      "10:00 K" + std::to_string(n) + "; first line of day " + std::to_string(n) + "\r\n";
  for (int i = 0; lines.size() < size; ++i) {
    lines += "10:01 NODE 1 CALLER " + std::to_string(i) + " [3] - TOWN\r\n";
  }
  return lines;
}

// Checks that `lines` holds "<name> <i>\r\n" for every i below `count` of each writer, each
// writer's in order, and nothing else.
void ExpectEveryLineOnce(const std::string& lines,
                         const std::vector<std::pair<char, int>>& writers) {
  std::vector<int> next(writers.size(), 0);
  size_t at = 0;
  while (at < lines.size()) {
    const size_t end = lines.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "a line without its end at " << at;
    const std::string line = lines.substr(at, end - at);
    bool placed = false;
    for (size_t w = 0; w < writers.size() && !placed; ++w) {
      if (line[0] != writers[w].first) continue;
      ASSERT_EQ(line, std::string(1, writers[w].first) + " " + std::to_string(next[w]))
          << "lost, doubled or out of order";
      ++next[w];
      placed = true;
    }
    ASSERT_TRUE(placed) << "a line no writer wrote: " << line;
    at = end + 2;
  }
  for (size_t w = 0; w < writers.size(); ++w) EXPECT_EQ(next[w], writers[w].second) << w;
}

TEST(TrimLiveLog, WritersThatLockLoseNothingThroughRepeatedTrims) {
  nvtest::TempDir dir;
  mkdir(dir.File("real").c_str(), 0777);
  const std::string target = dir.File("real/ACTIVITY.1");
  const std::string log = dir.File("ACTIVITY.1");
  constexpr int kRounds = 6;
  std::string content;
  for (int n = 1; n <= kRounds; ++n) content += Segment(n, 512 << 10);
  WriteFile(target, content);
  ASSERT_EQ(symlink(target.c_str(), log.c_str()), 0);
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(target.c_str(), 1234, 1234), 0);
  }

  std::atomic<bool> stop = false;
  std::atomic<int> a_lines = 0, b_lines = 0;
  // A node that opens the log for each line, waits for its lock, appends and closes it.
  std::thread a([&] {
    for (; !stop; ++a_lines) {
      host::File file;
      const std::string line = "A " + std::to_string(a_lines) + "\r\n";
      ASSERT_EQ(host::Open(log, host::OpenMode::Append, file), host::IoError::None);
      ASSERT_EQ(host::LockWholeWaiting(file), host::IoError::None);
      ASSERT_EQ(host::Write(file, line.data(), line.size()), host::IoError::None);
      host::Close(file);
      std::this_thread::sleep_for(std::chrono::microseconds(700));
    }
  });
  // A node that keeps the log open in append mode all day and locks around each line.
  std::thread b([&] {
    host::File file;
    ASSERT_EQ(host::Open(log, host::OpenMode::Append, file), host::IoError::None);
    for (; !stop; ++b_lines) {
      const std::string line = "B " + std::to_string(b_lines) + "\r\n";
      ASSERT_EQ(host::LockWholeWaiting(file), host::IoError::None);
      ASSERT_EQ(host::Write(file, line.data(), line.size()), host::IoError::None);
      host::UnlockWhole(file);
      std::this_thread::sleep_for(std::chrono::microseconds(700));
    }
  });

  RewriteOptions steps;
  steps.chunk = 64 << 10;  // many steps in each trim, so the writers wait between them
  for (int n = 2; n <= kRounds; ++n) {
    const std::string key = 'K' + std::to_string(n) + ';';
    ASSERT_EQ(TrimOneLog({log, dir.File(kActivityJournalName), key}, steps), host::IoError::None)
        << n;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  stop = true;
  a.join();
  b.join();

  const std::string got = ReadFile(log);
  const std::string kept = Segment(kRounds, 512 << 10);
  ASSERT_TRUE(got.compare(0, kept.size(), kept) == 0);
  ExpectEveryLineOnce(got.substr(kept.size()), {{'A', a_lines}, {'B', b_lines}});
  EXPECT_GT(a_lines, 10);
  EXPECT_GT(b_lines, 10);

  struct stat st {};
  ASSERT_EQ(lstat(log.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(st.st_uid, 1234u);
  }
  EXPECT_FALSE(FileExists(dir.File(kActivityJournalName)));
}

// Where a disk fills up, the rewrite fails as it makes its journal, before the log is touched.
// `full` stands in for the disk's report where the disk is not full indeed.
void ExpectAFullDiskLeavesTheLogWhole(const std::string& dir, const std::string& old_content,
                                      host::FaultSeam full = nullptr) {
  const std::string log = dir + "/ACTIVITY.1";
  {
    const nvtest::ScopedFaultSeam faults(full);
    EXPECT_NE(TrimOneLog({log, dir + "/" + kActivityJournalName, "3/13/97"}), host::IoError::None);
  }
  EXPECT_TRUE(ReadFile(log) == old_content);
  EXPECT_FALSE(FileExists(dir + "/" + kActivityJournalName));
  // and the BBS can append
  host::File file;
  ASSERT_EQ(host::Open(log, host::OpenMode::Append, file), host::IoError::None);
  ASSERT_EQ(host::Write(file, "x\r\n", 3), host::IoError::None);
  ASSERT_EQ(host::Flush(file), host::IoError::None);
}

std::string OldLog(size_t size) {
  std::string log = "3/12/97 old\r\n3/13/97 kept\r\n";
  while (log.size() < size) log += "10:00 NODE 1 CALLER [3] - TOWN on 3/13/97\r\n";
  return log;
}

TEST(TrimLiveLog, AFullDiskLeavesTheLogWhole) {
  {
    // the host reports the disk full
    nvtest::TempDir dir;
    const std::string old_content = OldLog(100 << 10);
    WriteFile(dir.File("ACTIVITY.1"), old_content);
    ExpectAFullDiskLeavesTheLogWhole(dir.path, old_content, [](host::FileCall call) {
      return call == host::FileCall::Write || call == host::FileCall::Flush ? host::IoError::Other
                                                                            : host::IoError::None;
    });
  }
  // a disk that is full indeed: a small tmpfs, where mounting one is allowed
  nvtest::TempDir dir;
  if (mount("tmpfs", dir.path.c_str(), "tmpfs", 0, "size=1m") != 0) {
    GTEST_SKIP() << "no tmpfs can be mounted here; the host's report of a full disk stood in";
  }
  struct Unmount {
    const std::string& path;
    ~Unmount() { umount(path.c_str()); }
  } unmount{dir.path};
  const std::string old_content = OldLog(900 << 10);
  WriteFile(dir.File("ACTIVITY.1"), old_content);
  // what the rest of the disk holds, up to a little less than the journal needs
  std::string filler;
  for (FILE* f = std::fopen(dir.File("FILLER").c_str(), "wb"); f; f = nullptr) {
    const std::string block(4096, 'f');
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
    }
    std::fclose(f);
  }
  truncate(
      dir.File("FILLER").c_str(),
      std::max<off_t>(0, static_cast<off_t>(ReadFile(dir.File("FILLER")).size()) - (32 << 10)));
  ExpectAFullDiskLeavesTheLogWhole(dir.path, old_content);
}

}  // namespace
}  // namespace nv
