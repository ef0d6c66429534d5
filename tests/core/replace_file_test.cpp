#include "core/replace_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/temp_dir.h"

namespace nv {
namespace {

TEST(ReplaceFileWith, PutsTheNewBytesInPlaceAndLeavesNoTemporaryFile) {
  nvtest::TempDir dir;
  const std::string path = dir.File("NVTALLY.DAT");
  nvtest::WriteFile(path, "3/19/97\r\n");
  ASSERT_EQ(ReplaceFileWith(path, "3/20/97\r\n"), host::IoError::None);
  EXPECT_EQ(nvtest::ReadFile(path), "3/20/97\r\n");
  EXPECT_FALSE(nvtest::FileExists(ReplacementPath(path)));
}

TEST(ReplaceFileWith, AFailureLeavesTheOldFileWhole) {
  nvtest::TempDir dir;
  const std::string path = dir.File("NVTALLY.DAT");
  nvtest::WriteFile(path, "3/19/97\r\n");
  // A directory where the temporary file would go: it cannot be created.
  std::filesystem::create_directory(ReplacementPath(path));
  EXPECT_NE(ReplaceFileWith(path, "3/20/97\r\n"), host::IoError::None);
  EXPECT_EQ(nvtest::ReadFile(path), "3/19/97\r\n");
  EXPECT_NE(ReplaceFileWith(dir.File("NO SUCH DIR") + "\\NVTALLY.DAT", "x"), host::IoError::None);
}

#if !defined(_WIN32)
// The SysOp's link to a bulletin in the web server's tree stays a link; a pipe or a device where a
// file belongs is never replaced by one.
TEST(ReplaceFileWith, ReplacesWhereALinkLeadsAndNeverAPipe) {
  nvtest::TempDir dir;
  const std::string target = dir.File("real.htm");
  const std::string link = dir.File("NVTALLY.HTM");
  nvtest::WriteFile(target, "old");
  std::filesystem::create_symlink(target, link);
  ASSERT_EQ(ReplaceFileWith(link, "new"), host::IoError::None);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(nvtest::ReadFile(target), "new");

  const std::string pipe = dir.File("PIPE");
  ASSERT_EQ(std::system(("mkfifo '" + pipe + "'").c_str()), 0);
  EXPECT_EQ(ReplaceFileWith(pipe, "x"), host::IoError::NotRegularFile);
  EXPECT_EQ(std::filesystem::status(pipe).type(), std::filesystem::file_type::fifo);
  EXPECT_FALSE(nvtest::FileExists(ReplacementPath(pipe)));
}
#endif

}  // namespace
}  // namespace nv
