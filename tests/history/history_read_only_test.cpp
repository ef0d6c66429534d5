// A history in a directory this run may not write: read, and told as such. POSIX only: the test
// drops the rights of root in a child process, where the host honours a file's permissions.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "history/history_file.h"
#include "support/as_another_user.h"
#include "support/temp_dir.h"

namespace nv::history {
namespace {

TEST(HistoryFileTest, AHistoryInADirectoryThatCannotBeWrittenIsReadAndSaysSo) {
  nvtest::TempDir dir;
  const std::string path = HistoryPath(dir.path), file = host::NativePath(path);
  Day day;
  day.date = {2026, 12, 31};
  {
    HistoryFile h;
    ASSERT_EQ(h.Open(path, true), State::Usable);
    ASSERT_TRUE(h.Begin());
    ASSERT_TRUE(h.Put(day));
    ASSERT_TRUE(h.Commit());
  }
  ASSERT_EQ(chmod(dir.path.c_str(), 0555), 0);
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  nvtest::AsAnotherUser([&] {
    HistoryFile history;
    EXPECT_EQ(history.Open(path, true), State::Usable);
    EXPECT_FALSE(history.writable());
    EXPECT_FALSE(history.Begin());
    Day back;
    EXPECT_TRUE(history.Load(day.date, back)) << history.failure();
    HistoryFile fresh;
    EXPECT_EQ(fresh.Open(path + "2", true), State::CannotOpen);
  });
  chmod(dir.path.c_str(), 0755);
}

}  // namespace
}  // namespace nv::history
