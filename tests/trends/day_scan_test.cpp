// The trends program's day-by-day figures against the daily program: for every day the logs
// hold, the records gathered in one reading equal NVUSERS.DAT and NVGAMES.DAT as the daily scan,
// with the clock set to that day, leaves them on the same logs.
#include "trends/day_scan.h"

#include <gtest/gtest.h>

#include "../../bench/log_generator.h"
#include "core/scan.h"
#include "core/today_key.h"
#include "support/temp_dir.h"
#include "trends/date_keys.h"
#include "trends/period.h"

namespace nv::trends {
namespace {

std::string Joined(const std::vector<std::string>& records) {
  std::string bytes;
  for (const std::string& r : records) bytes += r;
  return bytes;
}

std::string TallyBytes(const std::string& dir, const char* name) {
  const std::string path = dir + "/" + name;
  return nvtest::FileExists(path) ? nvtest::ReadFile(path) : "";
}

// Runs the daily scan for `day` and compares its tally files with the trends tally of that day.
void ExpectDailyRunAgrees(const std::string& dir, const host::Date& day, const DayTally* tally) {
  SCOPED_TRACE(MakeDateKey(day));
  nvtest::ScriptedMessages messages;
  Program daily;
  nvtest::PrepareProgram(daily, dir, day, &messages);
  ASSERT_TRUE(ScanActivityLogs(daily));
  CloseEveryFile(daily);
  const std::string callers = TallyBytes(dir, kCallerFileName);
  const std::string doors = TallyBytes(dir, kDoorFileName);
  EXPECT_TRUE(callers == (tally ? Joined(tally->program.tally.caller_file.records) : ""));
  EXPECT_TRUE(doors == (tally ? Joined(tally->program.tally.door_file.records) : ""));
}

void ExpectEveryDayAgrees(const std::string& dir, const host::Date& around) {
  Settings settings;
  settings.log_path = dir;
  const DayScan scan = ScanAllDays(settings, around);
  ASSERT_FALSE(scan.days.empty());
  for (const auto& [number, tally] : scan.days) ExpectDailyRunAgrees(dir, tally->date, tally.get());
  // A day inside the range that no header names: the daily run finds nothing either.
  const host::Date first = scan.days.begin()->second->date;
  for (long long n = scan.days.begin()->first; n <= scan.days.rbegin()->first; ++n) {
    if (!scan.days.count(n)) {
      ExpectDailyRunAgrees(dir, *AddDays(first, n - scan.days.begin()->first), nullptr);
      break;
    }
  }
  nvtest::FixClock({});
}

TEST(DayScanTest, EveryDayEqualsTheDailyRunOfThatDay) {
  struct Board {
    nvgen::Day today;
    int nodes, days, sessions;
    bool hostile;
    uint64_t seed;
  };
  const Board boards[] = {
      {{1997, 3, 20}, 3, 12, 15, false, 1},
      {{2000, 1, 3}, 2, 8, 12, false, 2},  // across the turn of the century
      {{1997, 3, 20}, 4, 6, 15, true, 3},
      {{2005, 1, 2}, 3, 5, 12, true, 4},
  };
  for (const Board& b : boards) {
    SCOPED_TRACE("seed " + std::to_string(b.seed));
    nvtest::TempDir dir;
    nvgen::LogOptions options;
    options.today = b.today;
    options.nodes = b.nodes;
    options.days = b.days;
    options.sessions_per_day = b.sessions;
    options.hostile = b.hostile;
    options.seed = b.seed;
    options.bot_names = 20;
    ASSERT_TRUE(nvgen::WriteLogSet(options, dir.path));
    ExpectEveryDayAgrees(dir.path, {b.today.year, b.today.month, b.today.day});
  }
}

// A key inside another date counts for both days, as the daily test for today's key finds it;
// and a failed login skips its attempt for one day while the other day's session goes on.
TEST(DayScanTest, KeysInsideOtherDatesCountForBothDays) {
  nvtest::TempDir dir;
  const std::string sep(40, '-');
  nvtest::WriteFile(dir.File("NVTALLY.ACT"), "ACTIVITY.1\r\n");
  nvtest::WriteFile(
      dir.File("ACTIVITY.1"),
      nvtest::Crlf({sep, "10:00 ANN LEE [1] - DALLAS on 11/2/97",
                    "10:05 Door - LORD                     Running door",
                    "10:20 Signed off normally", sep, "11:00 BOB JONES [2] - BOSTON on 1/2/97",
                    "11:01 BOB JONES failed password check", "11:02 CAL [3] - X on 11/2/97",
                    "11:30 Signed off", sep}));
  Settings settings;
  settings.log_path = dir.path;
  const DayScan scan = ScanAllDays(settings, {1997, 6, 1});
  ASSERT_EQ(scan.days.size(), 2u);
  for (const auto& [number, tally] : scan.days)
    ExpectDailyRunAgrees(dir.path, tally->date, tally.get());
  nvtest::FixClock({});
  const Period p = MakePeriod(scan, {});
  ASSERT_EQ(p.days.size(), 305u);      // 1/2/97 to 11/2/97, the days between at zero
  EXPECT_EQ(p.days.front().calls, 2);  // ANN LEE and BOB JONES
  EXPECT_EQ(p.days.front().failed_logins, 1);
  EXPECT_EQ(p.days.back().calls, 2);  // ANN LEE and CAL
  EXPECT_EQ(p.days[150].calls, 0);
}

TEST(DaysInLineTest, FindsEveryKeyTheSubstringRuleFinds) {
  const host::Date around{1997, 6, 1};
  struct Case {
    const char* line;
    std::vector<host::Date> days;
  };
  const Case cases[] = {
      {"10:00 A [1] - B on 3/20/97", {{1997, 3, 20}}},
      {"on 11/2/97", {{1997, 1, 2}, {1997, 11, 2}}},
      {"on 12/31/99 and 1/1/00", {{1999, 12, 31}, {2000, 1, 1}}},
      {"on 01/5/05", {{2005, 1, 5}}},           // "1/5/05" inside it; "01" is no month
      {"on 2/30/97 2/29/96", {{1996, 2, 29}}},  // no 30 February, 1996 a leap year
      {"13/20/97 1/123/97 1/2/9 /2/97", {{1997, 3, 20}}},
      {"1/2/973", {{1997, 1, 2}}},
      {"no date here", {}},
  };
  std::vector<host::Date> found;
  for (const Case& c : cases) {
    DaysInLine(c.line, around, found);
    const std::vector<host::Date>& want = c.days;
    EXPECT_EQ(found.size(), want.size()) << c.line;
    for (const host::Date& d : want) {
      EXPECT_NE(std::find(found.begin(), found.end(), d), found.end())
          << c.line << ": " << MakeDateKey(d);
    }
  }
  EXPECT_EQ(FullYear(97, {2026, 1, 1}), 1997);
  EXPECT_EQ(FullYear(5, {2026, 1, 1}), 2005);
  EXPECT_EQ(FullYear(30, {2026, 1, 1}), 2030);
}

// The program's own files among the logs are never read as logs, whatever the list says.
TEST(DayScanTest, PassesOverWorkFilesAndMissingLogs) {
  nvtest::TempDir dir;
  const std::string sep(40, '-');
  const std::string session = nvtest::Crlf({sep, "10:00 ANN LEE [1] - DALLAS on 3/20/97", sep});
  nvtest::WriteFile(dir.File("NVTALLY.ACT"), "ACTIVITY.TMP\r\nACTIVITY.1\r\nACTIVITY.9\r\n");
  nvtest::WriteFile(dir.File("ACTIVITY.TMP"), session);
  nvtest::WriteFile(dir.File("ACTIVITY.1"), session);
  Settings settings;
  settings.log_path = dir.path;
  const DayScan scan = ScanAllDays(settings, {1997, 3, 20});
  EXPECT_EQ(scan.logs, (std::vector<std::string>{"ACTIVITY.1", "ACTIVITY.9"}));
  EXPECT_EQ(scan.skipped, (std::vector<std::string>{"ACTIVITY.9"}));
  ASSERT_EQ(scan.days.size(), 1u);
  EXPECT_EQ(MakePeriod(scan, {}).calls, 1);
}

}  // namespace
}  // namespace nv::trends
