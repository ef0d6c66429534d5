// Change notices: a watched file's write, its making (also in a directory made later), and, on
// Linux, silence for the other files of the directory.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/host.h"
#include "support/temp_dir.h"

namespace {

using std::chrono::milliseconds;

void Append(const std::string& path, const std::string& bytes) {
  host::File file;
  ASSERT_EQ(host::Open(path, host::OpenMode::Append, file), host::IoError::None);
  ASSERT_EQ(host::Write(file, bytes.data(), bytes.size()), host::IoError::None);
}

TEST(ChangeWatch, TellsOfTheWatchedFilesOnly) {
  nvtest::TempDir dir;
  nvtest::WriteFile(dir.File("ACTIVITY.1"), "a\r\n");
  host::ChangeWatch watch;
  watch.Watch({dir.File("ACTIVITY.1"), dir.File("NVTALLY.ACT"), dir.File("sub/ACTIVITY.2")});
  EXPECT_FALSE(watch.Wait(milliseconds(0)));

  Append(dir.File("ACTIVITY.1"), "b\r\n");
  EXPECT_TRUE(watch.Wait(milliseconds(5000)));
  nvtest::WriteFile(dir.File("NVTALLY.ACT"), "ACTIVITY.1\r\n");  // made
  EXPECT_TRUE(watch.Wait(milliseconds(5000)));
  while (watch.Wait(milliseconds(50))) {
  }
#ifndef _WIN32
  // Windows tells of every change in a watched directory.
  nvtest::WriteFile(dir.File("NVTALLY.BBS"), "a bulletin\r\n");
  EXPECT_FALSE(watch.Wait(milliseconds(200)));
#endif

  // A directory that was not there is watched once it is, at the next Watch.
  std::filesystem::create_directory(dir.path + "/sub");
  watch.Watch({dir.File("ACTIVITY.1"), dir.File("NVTALLY.ACT"), dir.File("sub/ACTIVITY.2")});
  while (watch.Wait(milliseconds(50))) {
  }
  nvtest::WriteFile(dir.File("sub/ACTIVITY.2"), "c\r\n");
  EXPECT_TRUE(watch.Wait(milliseconds(5000)));
}

}  // namespace
