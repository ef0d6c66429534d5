#include "reports/caller_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/work_files.h"
#include "reports/caller_records.h"
#include "support/temp_dir.h"

namespace nv {
namespace {

using nvtest::Caller;

TEST(CallerList, Pad3AndTotalTimeText) {
  const struct {
    int64_t n;
    const char* pad3;
    const char* time;
  } cases[] = {
      {0, "  0", "0:00"},
      {5, "  5", "0:05"},
      {59, " 59", "0:59"},
      {60, " 60", "1:00"},
      {75, " 75", "1:15"},
      {600, "600", "10:00"},
      {1000, "1000", "16:40"},
      {32767, "32767", "546:07"},
      {-5, " -5", "-1:55"},
      {-4594, "-4594", "-77:26"},
      {236932, "236932", "3948:52"},
      {5000000000, "5000000000", "83333333:20"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Pad3(c.n), c.pad3) << c.n;
    EXPECT_EQ(TotalTimeText(c.n), c.time) << c.n;
  }
}

TEST(CallerList, LinesJoinPiecesWithoutCutting) {
  const CallerRecord john = Caller("JOHN DOE", "DALLAS, TEXAS", "08:05", {70, 2, 2, 1, 1, 0}, 1);
  EXPECT_EQ(CallerLine(john, true),
            "08:05*JOHN DOE                 DALLAS, TEXAS             70  2  2  1  1  0");
  EXPECT_EQ(CallerLine(john, false),
            "08:05 JOHN DOE                 DALLAS, TEXAS             70  2  2  1  1  0");
  EXPECT_EQ(CallerLine(john, true).size(), std::string(kCallerHeader).size());

  // A 24-character name keeps one blank; a long number pushes the rest right; a short first
  // time pulls it left.
  const CallerRecord full =
      Caller("ABCDEFGHIJKLMNOPQRSTUVWX", "X", "9:05", {1234, 1000, 0, 0, 0, 7});
  EXPECT_EQ(CallerLine(full, true),
            "9:05 ABCDEFGHIJKLMNOPQRSTUVWX X                        12341000  0  0  0  7");

  // The flag is "1 once a client line was counted"; nothing else marks.
  EXPECT_EQ(CallerLine(Caller("A", "B", "10:00", {}, 2), true)[5], ' ');
}

TEST(CallerList, TotalsAndNoCallersLines) {
  DayTotals none;
  EXPECT_EQ(TotalsLine(none),
            "TOTAL STATISTICS FOR TODAY" + std::string(29, ' ') + "0:00  0  0  0  0  0");
  DayTotals big;
  big.minutes = 32767;
  big.calls = 12;
  big.uploads = 1000;
  const std::string line = TotalsLine(big);
  EXPECT_EQ(line.substr(0, 59), "TOTAL STATISTICS FOR TODAY" + std::string(27, ' ') + "546:07");
  EXPECT_EQ(line.substr(59), " 12  0  0  01000");
  EXPECT_EQ(NoCallersLine("12/1/05"), "THERE WERE NO CALLERS FOUND FOR 12/1/05");
}

TEST(CallerList, DayTotalsSumEveryRecordPastTheRangeOfOne) {
  nvtest::TempDir dir;
  nvtest::ScriptedMessages messages;
  Program program;
  nvtest::PrepareProgram(program, dir.path, {2026, 12, 20}, &messages);
  program.totals.calls = 99;

  // A missing file is created empty and gives zero sums.
  ASSERT_EQ(ComputeDayTotals(program.tally, program.settings.log_path, program.totals),
            host::IoError::None);
  EXPECT_EQ(program.totals.calls, 0);
  EXPECT_TRUE(nvtest::FileExists(dir.File(kCallerFileName)));

  nvtest::WriteFile(dir.File(kCallerFileName),
                    nvtest::CallerFile({Caller("A", "", "", {30000, 1, 2, 3, 4, -5}),
                                        Caller("B", "", "", {30000, 2, 3, 4, 5, -32768})}));
  ASSERT_EQ(ComputeDayTotals(program.tally, program.settings.log_path, program.totals),
            host::IoError::None);
  // Each record's counts are 16-bit; their sums are not, and neither wrap nor stop at a limit.
  EXPECT_EQ(program.totals.minutes, 60000);
  EXPECT_EQ(program.totals.calls, 3);
  EXPECT_EQ(program.totals.doors, 5);
  EXPECT_EQ(program.totals.messages, 7);
  EXPECT_EQ(program.totals.downloads, 9);
  EXPECT_EQ(program.totals.uploads, -32773);

  // A caller file that cannot be opened is an error, with the sums started afresh.
  std::filesystem::remove(dir.File(kCallerFileName));
  std::filesystem::create_directory(dir.File(kCallerFileName));
  EXPECT_NE(ComputeDayTotals(program.tally, program.settings.log_path, program.totals),
            host::IoError::None);
  EXPECT_EQ(program.totals.minutes, 0);
}

}  // namespace
}  // namespace nv
