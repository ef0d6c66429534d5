#include "core/replace_file.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace nv
