#include "reports/door_report.h"

#include <gtest/gtest.h>

#include "core/work_files.h"
#include "support/temp_dir.h"

namespace nv {
namespace {

DoorRecord Door(const std::string& name, int16_t times) {
  DoorRecord r;
  r.door_name = FixedText(name, 24);
  r.times_played = times;
  return r;
}

TEST(DoorReport, ShareInSinglePrecisionRoundedDown) {
  const struct {
    int times, total, share;
  } cases[] = {
      {5, 5, 100},
      {1, 3, 33},
      {2, 3, 66},
      {53, 100, 52},
      {47, 100, 47},
      {59, 100, 58},  // the other share of a hundred that falls just below its whole
                      // number
      {1, 7, 14},
      {0, 1, 0},
      {3, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DoorShare(c.times, c.total), c.share) << c.times << " of " << c.total;
  }
}

TEST(DoorReport, LinesKeepTheirColumns) {
  EXPECT_EQ(std::string(kDoorHeader).size(), 74u);
  const std::string lord = DoorLine(Door("  LORD", 3), 9);
  EXPECT_EQ(lord, "LORD" + std::string(48, ' ') + "   3" + std::string(15, ' ') + "33%");
  EXPECT_EQ(lord.size(), 74u);

  const std::string name24(24, 'D');
  EXPECT_EQ(DoorLine(Door(name24, 1), 1),
            name24 + std::string(28, ' ') + "   1" + std::string(14, ' ') + "100%");
  // A count of five digits pushes the share one column to the right.
  EXPECT_EQ(DoorLine(Door("X", 12345), 12345),
            "X" + std::string(51, ' ') + "12345" + std::string(14, ' ') + "100%");
}

// A busy day's doors pass the range of one door's count together: the TG sum and every share
// come from the true total. A five-digit count pushes its share one column right.
TEST(DoorReport, ABusyDaysTotalPassesTheRangeOfOneCount) {
  nvtest::TempDir dir;
  Program program;
  nvtest::PrepareProgram(program, dir.path, {1997, 3, 20}, nullptr);
  const std::string b14(14, ' '), b15(15, ' ');
  const struct {
    std::vector<int16_t> times;
    int64_t total;
    std::vector<std::string> tails;  // each line from column 53 on
  } cases[] = {
      {{32767}, 32767, {"32767" + b14 + "100%"}},
      {{32767, 1}, 32768, {"32767" + b15 + "99%", "   1" + b15 + " 0%"}},
      {{20000, 20000}, 40000, {"20000" + b15 + "50%", "20000" + b15 + "50%"}},
      {{30000, 30000, 30000}, 90000, std::vector<std::string>(3, "30000" + b15 + "33%")},
  };
  for (const auto& c : cases) {
    std::string bytes;
    for (const int16_t times : c.times) bytes += EncodeDoor(Door("GAME", times));
    nvtest::WriteFile(dir.File(kDoorFileName), bytes);
    std::vector<std::string> tails;
    ASSERT_EQ(BuildDoorReport(
                  program.tally, program.settings.log_path, program.totals,
                  [&](const std::string& l, const DoorRecord&) { tails.push_back(l.substr(52)); }),
              host::IoError::None);
    EXPECT_EQ(program.totals.doors, c.total);
    EXPECT_EQ(tails, c.tails) << c.total;
  }
}

TEST(DoorReport, TotalGoesIntoTheTgSumAndLinesFollowRecordOrder) {
  nvtest::TempDir dir;
  Program program;
  nvtest::PrepareProgram(program, dir.path, {1997, 3, 20}, nullptr);
  program.totals.calls = 4;
  program.totals.doors = 99;
  nvtest::WriteFile(dir.File(kDoorFileName),
                    EncodeDoor(Door("TRADEWARS", 53)) + EncodeDoor(Door("LORD", 47)));
  std::vector<std::string> lines;
  ASSERT_EQ(BuildDoorReport(program.tally, program.settings.log_path, program.totals,
                            [&](const std::string& l, const DoorRecord&) { lines.push_back(l); }),
            host::IoError::None);
  EXPECT_EQ(program.totals.doors, 100);
  EXPECT_EQ(program.totals.calls, 4);  // the other sums stay as they were
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(52), "  53" + std::string(15, ' ') + "52%");
  EXPECT_EQ(lines[1].substr(52), "  47" + std::string(15, ' ') + "47%");

  // A missing file is made empty: no lines, and a TG sum of 0.
  nvtest::TempDir empty;
  program.settings.log_path = empty.path;
  lines.clear();
  EXPECT_EQ(BuildDoorReport(program.tally, program.settings.log_path, program.totals,
                            [&](const std::string& l, const DoorRecord&) { lines.push_back(l); }),
            host::IoError::None);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(program.totals.doors, 0);
  EXPECT_TRUE(nvtest::FileExists(empty.File(kDoorFileName)));
}

}  // namespace
}  // namespace nv
