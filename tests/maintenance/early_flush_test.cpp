#include "maintenance/early_flush.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace nv {
namespace {

// Flushes on the other thread run while this one goes on writing the same file; the file ends
// up whole and no failure is reported. (Run under the thread sanitizer, this checks the hand-over.)
TEST(EarlyFlush, FlushesWhileTheFileIsWritten) {
  nvtest::TempDir dir;
  host::File file;
  ASSERT_EQ(host::Open(dir.File("COPY"), host::OpenMode::Write, file), host::IoError::None);
  std::string want;
  {
    EarlyFlush flush(file, 1);
    for (int i = 0; i < 200; ++i) {
      const std::string line = "10:00 line " + std::to_string(i) + "\r\n";
      ASSERT_EQ(host::Write(file, line.data(), line.size()), host::IoError::None);
      flush.Written(line.size());
      want += line;
    }
    EXPECT_EQ(flush.error(), host::IoError::None);
  }
  host::Close(file);
  EXPECT_EQ(nvtest::ReadFile(dir.File("COPY")), want);
}

}  // namespace
}  // namespace nv
