#include "maintenance/trim_one_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>

#include "core/work_files.h"
#include "support/temp_dir.h"

namespace nv {
namespace {

using nvtest::ReadFile;
using nvtest::WriteFile;

struct TrimOneLogTest : ::testing::Test {
  nvtest::TempDir dir;
  OneLogTrim Job(LastLine rule) const {
    return {dir.File("ACTIVITY.1"), dir.File(kActivityJournalName), "3/13/97", rule};
  }
};

// A writer that takes no lock goes on appending while the log is rewritten; what it wrote
// before the last look is in the trimmed log, and the last line rule applies to the log's true
// last line.
TEST_F(TrimOneLogTest, LinesAppendedDuringTheCopyAreKept) {
#ifdef _WIN32
  GTEST_SKIP() << "the lock on the log keeps every other writer out while it is rewritten";
#endif
  const struct {
    LastLine rule;
    const char* trimmed;
  } cases[] = {
      {LastLine::DropBlank, "3/13/97 a\r\n\r\n10:00 b\r\n"},
      {LastLine::Keep, "3/13/97 a\r\n\r\n10:00 b\r\n   \r\n"},
  };
  for (const auto& c : cases) {
    WriteFile(dir.File("ACTIVITY.1"), "3/12/97 x\r\n3/13/97 a\r\n\r\n");
    bool appended = false;
    const auto append = [&] {
      if (std::exchange(appended, true)) return;
      std::FILE* log = std::fopen(dir.File("ACTIVITY.1").c_str(), "ab");
      std::fputs("10:00 b\r\n   \r\n", log);
      std::fclose(log);
    };
    ASSERT_EQ(TrimOneLog(Job(c.rule), {.before_last_look = append}), host::IoError::None);
    EXPECT_EQ(ReadFile(dir.File("ACTIVITY.1")), c.trimmed);
  }
}

// The log is read in blocks of 1 MB; a cutoff line may start in one and hold its key in the
// next, or have its key cut in two by the edge.
TEST_F(TrimOneLogTest, FindsTheCutoffLineAcrossReadBlocks) {
  constexpr size_t kReadBlock = 1 << 20;
  const std::string key_line = "10:00 X on 3/13/97 cut\r\n";
  for (const size_t key_at : {kReadBlock - 12, kReadBlock - 7, kReadBlock - 3, kReadBlock - 1,
                              kReadBlock, kReadBlock + 5}) {
    const size_t line_at = key_at - 11;  // "10:00 X on " comes before the key
    std::string before(line_at, 'x');
    // one long line before, ended just before the cutoff line, and a LF far back in the first
    // block that the line start must not be taken from
    before[100] = '\n';
    before[line_at - 2] = '\r';
    before[line_at - 1] = '\n';
    WriteFile(dir.File("ACTIVITY.1"), before + key_line + "3/14/97 y\r\n");
    ASSERT_EQ(TrimOneLog(Job(LastLine::DropBlank)), host::IoError::None);
    EXPECT_TRUE(ReadFile(dir.File("ACTIVITY.1")) == key_line + "3/14/97 y\r\n") << key_at;

    // the same cutoff line, begun far back in the first block
    std::string long_line(line_at, 'x');
    long_line[100] = '\n';
    WriteFile(dir.File("ACTIVITY.1"), long_line + key_line);
    ASSERT_EQ(TrimOneLog(Job(LastLine::DropBlank)), host::IoError::None);
    EXPECT_TRUE(ReadFile(dir.File("ACTIVITY.1")) == long_line.substr(101) + key_line) << key_at;
  }
}

// A large log is searched in parts at once: the first line with the key wins whichever part
// finds it first, and a line may begin in the part before the key's.
TEST_F(TrimOneLogTest, FindsTheFirstCutoffLineOfALargeLog) {
  constexpr size_t kSize = 12 << 20;  // three parts or more
  const std::string line = "10:00 X on 3/13/97 cut\r\n";
  for (const size_t part_edge : {kSize / 3, kSize / 2, kSize / 4}) {
    for (const size_t key_at : {part_edge - 3, part_edge, part_edge + 40}) {
      std::string log(key_at - 11, 'x');
      log[key_at - 5000] = '\n';  // the cutoff line begins here, "xxx...10:00 X on 3/13/97 cut"
      log += line;
      std::string later(kSize - log.size(), 'y');
      later.replace(later.size() / 2, line.size(), line);  // a later cutoff line, in a later part
      later.back() = '\n';
      WriteFile(dir.File("ACTIVITY.1"), log + later);
      ASSERT_EQ(TrimOneLog(Job(LastLine::DropBlank)), host::IoError::None);
      const std::string got = ReadFile(dir.File("ACTIVITY.1"));
      EXPECT_TRUE(got.size() > 5000 && got.compare(0, 4988, std::string(4988, 'x')) == 0 &&
                  got.compare(4988, line.size(), line) == 0)
          << key_at;
    }
  }
}

// Lines with CR LF pass through in large writes, lines with LF alone in small pieces; over many
// read blocks the two must stay in order.
TEST_F(TrimOneLogTest, ALongLogKeepsItsLinesInOrder) {
  std::string log = "3/12/97 old\r\n", trimmed;
  for (int i = 0; log.size() < (7 << 19); ++i) {
    const std::string line = (i == 0 ? "3/13/97 " : "10:00 ") + std::to_string(i);
    const bool lf_alone = i % 200000 < 3;
    log += line + (lf_alone ? "\n" : "\r\n");
    trimmed += line + "\r\n";
  }
  WriteFile(dir.File("ACTIVITY.1"), log);
  ASSERT_EQ(TrimOneLog(Job(LastLine::DropBlank)), host::IoError::None);
  EXPECT_TRUE(ReadFile(dir.File("ACTIVITY.1")) == trimmed);
}

}  // namespace
}  // namespace nv
