// The trends program's day-by-day figures against the daily program: for every day the logs
// hold, the records gathered in the side-by-side reading equal NVUSERS.DAT and NVGAMES.DAT as the
// daily parser leaves them when it reads every log whole, one after another, for that day alone,
// with the day's key counted only where it stands whole.
#include "trends/day_scan.h"

#include <gtest/gtest.h>

#include <map>

#include "core/line_reader.h"
#include "core/scan.h"
#include "core/today_key.h"
#include "core/work_files.h"
#include "log_generator.h"
#include "support/temp_dir.h"
#include "trends/date_keys.h"
#include "trends/period.h"

namespace nv::trends {
namespace {

const std::string kSep(40, '-');

struct Tally {
  std::string callers, doors;
  bool operator==(const Tally&) const = default;
};

std::string Joined(const std::vector<std::string>& records) {
  std::string bytes;
  for (const std::string& r : records) bytes += r;
  return bytes;
}

// What the reading hands over, kept by day.
struct Collected : DaySink {
  std::map<long long, Tally> days;
  long long newest = kNoDay;
  std::vector<long long> order;
  void Begin(long long n) override {
    days.clear();
    order.clear();
    newest = n;
  }
  void Day(const DayTally& day) override {
    order.push_back(DayNumber(day.date));
    days[order.back()] = {Joined(day.tally.caller_file.records),
                          Joined(day.tally.door_file.records)};
  }
};

// The plain reference: the daily parser of `day`, every log of the list in turn, every line.
Tally Reference(const std::string& dir, const host::Date& day) {
  Settings settings;
  settings.log_path = dir;
  TallyState tally;
  KeepTallyInMemory(tally);
  SessionParser parser(settings, MakeDateKey(day), tally, nullptr, true);
  host::File list_file;
  EXPECT_EQ(host::Open(dir + "/NVTALLY.ACT", host::OpenMode::Read, list_file), host::IoError::None);
  LineReader list(list_file);
  std::string name;
  while (list.ReadField(name)) {
    if (IsWorkFileName(name)) continue;
    host::File file;
    if (host::Open(dir + "/" + name, host::OpenMode::Read, file) != host::IoError::None) continue;
    LineReader reader(file);
    std::string_view line;
    if (!reader.SkipToLineContaining(kSep, line)) continue;
    parser.Feed(line, reader.AtEnd());
    while (!reader.AtEnd() && reader.ReadLine(line)) parser.Feed(line, reader.AtEnd());
    parser.EndLog();
  }
  return {Joined(tally.caller_file.records), Joined(tally.door_file.records)};
}

Collected Scan(const std::string& dir, const host::Date& around, DayScan* scan_out = nullptr) {
  Settings settings;
  settings.log_path = dir;
  Collected collected;
  const DayScan scan = ScanAllDays(settings, around, collected);
  if (scan_out) *scan_out = scan;
  return collected;
}

// Every day from the oldest to the newest handed over, and one day on each side, against the
// reference; the days come oldest first, and the newest is the one announced.
void ExpectEveryDayAgrees(const std::string& dir, const host::Date& around) {
  DayScan scan;
  const Collected got = Scan(dir, around, &scan);
  EXPECT_TRUE(scan.problems.empty());
  ASSERT_FALSE(got.days.empty());
  EXPECT_TRUE(std::is_sorted(got.order.begin(), got.order.end()));
  EXPECT_EQ(got.newest, got.days.rbegin()->first);
  for (long long n = got.days.begin()->first - 1; n <= got.days.rbegin()->first + 1; ++n) {
    const host::Date day = DateOf(n);
    SCOPED_TRACE(MakeDateKey(day));
    const auto it = got.days.find(n);
    const Tally want = Reference(dir, day);
    if (it == got.days.end()) {
      EXPECT_TRUE(want.callers.empty() && want.doors.empty());
    } else {
      EXPECT_TRUE(it->second == want);
    }
  }
}

nvgen::LogOptions Options(nvgen::Day today, int nodes, int days, int sessions, bool hostile,
                          uint64_t seed) {
  nvgen::LogOptions options;
  options.today = today;
  options.nodes = nodes;
  options.days = days;
  options.sessions_per_day = sessions;
  options.hostile = hostile;
  options.seed = seed;
  options.bot_names = 20;
  return options;
}

TEST(DayScanTest, EveryDayEqualsTheDailyParserOfThatDay) {
  const nvgen::LogOptions boards[] = {
      Options({1997, 3, 20}, 3, 12, 15, false, 1),
      Options({2000, 1, 3}, 2, 8, 12, false, 2),  // across the turn of the century
      Options({1997, 3, 20}, 4, 6, 15, true, 3),
      Options({2005, 1, 2}, 3, 5, 12, true, 4),
      // A whole year: the keys of November and December hold those of January and February.
      Options({2026, 12, 31}, 2, 365, 2, false, 5),
      Options({2026, 12, 20}, 3, 340, 1, true, 6),
  };
  for (const nvgen::LogOptions& options : boards) {
    SCOPED_TRACE("seed " + std::to_string(options.seed));
    nvtest::TempDir dir;
    ASSERT_TRUE(nvgen::WriteLogSet(options, dir.path));
    ExpectEveryDayAgrees(dir.path, {options.today.year, options.today.month, options.today.day});
  }
}

// The reference is the daily run's own parser: on logs whose dates hold no other date's key, the
// daily scan with the clock set to each day leaves the same tally files.
TEST(DayScanTest, TheReferenceIsTheDailyScan) {
  nvtest::TempDir dir;
  ASSERT_TRUE(nvgen::WriteLogSet(Options({1997, 3, 20}, 3, 6, 10, false, 7), dir.path));
  for (const auto& [number, tally] : Scan(dir.path, {1997, 3, 20}).days) {
    SCOPED_TRACE(number);
    nvtest::ScriptedMessages messages;
    Program daily;
    nvtest::PrepareProgram(daily, dir.path, DateOf(number), &messages);
    ASSERT_TRUE(ScanActivityLogs(daily));
    CloseEveryFile(daily);
    const auto bytes = [&](const char* name) {
      const std::string path = dir.File(name);
      return nvtest::FileExists(path) ? nvtest::ReadFile(path) : "";
    };
    EXPECT_TRUE(bytes(kCallerFileName) == tally.callers);
    EXPECT_TRUE(bytes(kDoorFileName) == tally.doors);
  }
  nvtest::FixClock({});
}

void WriteBoard(nvtest::TempDir& dir,
                const std::vector<std::pair<std::string, std::vector<std::string>>>& logs) {
  std::string list;
  for (const auto& [name, lines] : logs) {
    list += name + "\r\n";
    nvtest::WriteFile(dir.File(name), nvtest::Crlf(lines));
  }
  nvtest::WriteFile(dir.File("NVTALLY.ACT"), list);
}

TEST(DayScanTest, SmallBoardsAgreeWithTheReference) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::vector<std::string>>> logs;
    bool side_by_side;
  };
  const Case cases[] = {
      {"a header at the same line number in the next log",
       {{"ACTIVITY.1", {kSep, "10:00 ANN [1] - X on 3/20/97", "10:05 Signed off", kSep}},
        {"ACTIVITY.2", {kSep, "11:00 BOB [2] - Y on 3/20/97", "11:05 Signed off", kSep}}},
       true},
      {"a key inside a later date",
       {{"ACTIVITY.1",
         {kSep, "10:00 ANN [1] - X on 1/2/97", "10:05 Signed off", kSep,
          "10:00 CAL [1] - X on 11/2/97", "10:05 Signed off", kSep}}},
       true},
      {"the next day's header inside a session, in the second log",
       {{"ACTIVITY.1",
         {kSep, "23:00 ANN [1] - X on 3/20/97", "23:05 Signed off", kSep,
          "09:00 DEE [1] - X on 3/21/97", kSep}},
        {"ACTIVITY.2",
         {kSep, "23:50 BOB [2] - Y on 3/20/97", "00:01 CAL [2] - Z on 3/21/97",
          "00:02 Wrote message", "00:03 Door - LORD                     Running door",
          "00:10 Signed off", kSep, "09:00 EVE [2] - Y on 3/21/97",
          "09:01 EVE failed password check", "09:02 Wrote message", kSep}}},
       true},
      // The day it goes back to is read alone and handed over in its place: the reading stays
      // side by side, and memory never holds every day.
      {"a log that goes back a day",
       {{"ACTIVITY.1", {kSep, "10:00 ANN [1] - X on 3/20/97", kSep}},
        {"ACTIVITY.2",
         {kSep, "10:00 BOB [2] - Y on 3/21/97", kSep, "10:00 CAL [2] - Y on 3/20/97",
          "10:01 Signed off", kSep}}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nvtest::TempDir dir;
    WriteBoard(dir, c.logs);
    DayScan scan;
    const Collected got = Scan(dir.path, {1997, 6, 1}, &scan);
    EXPECT_EQ(scan.side_by_side, c.side_by_side);
    ASSERT_FALSE(got.days.empty());
    for (const auto& [number, tally] : got.days) {
      SCOPED_TRACE(MakeDateKey(DateOf(number)));
      EXPECT_TRUE(tally == Reference(dir.path, DateOf(number)));
      EXPECT_NE(tally.callers, "");
    }
    ExpectEveryDayAgrees(dir.path, {1997, 6, 1});
  }
}

// The newest day lies before the last bytes of a log, so the guess from its end misses it: the
// reading starts over from the day found, side by side still, and ends on the right day.
TEST(DayScanTest, AMissedGuessOfTheNewestDayIsMended) {
  nvtest::TempDir dir;
  std::vector<std::string> lines = {kSep, "10:00 ANN [1] - X on 3/21/97", kSep};
  for (int i = 0; i < 9000; ++i) lines.push_back("10:00 a line of the board's own, with no date");
  WriteBoard(dir,
             {{"ACTIVITY.1", {kSep, "10:00 BOB [1] - X on 3/20/97", kSep}}, {"ACTIVITY.2", lines}});
  DayScan scan;
  const Collected got = Scan(dir.path, {1997, 6, 1}, &scan);
  EXPECT_TRUE(scan.side_by_side);
  EXPECT_EQ(got.newest, DayNumber({1997, 3, 21}));
  EXPECT_EQ(got.days.size(), 2u);
}

TEST(DaysInLineTest, FindsEveryKeyThatStandsWhole) {
  const host::Date around{1997, 6, 1};
  struct Case {
    const char* line;
    std::vector<host::Date> days;
  };
  const Case cases[] = {
      {"10:00 A [1] - B on 3/20/97", {{1997, 3, 20}}},
      {"on 11/2/97", {{1997, 11, 2}}},    // not 1/2/97
      {"on 12/18/97", {{1997, 12, 18}}},  // not 2/18/97
      {"on 12/31/99 and 1/1/00", {{1999, 12, 31}, {2000, 1, 1}}},
      {"on 01/5/05 x1/5/05", {{2005, 1, 5}}},   // "01" is no month
      {"on 2/30/97 2/29/96", {{1996, 2, 29}}},  // no 30 February, 1996 a leap year
      {"13/20/97 1/123/97 1/2/9 /2/97 111/2/97", {}},
      {"1/2/973 1/2/97/", {{1997, 1, 2}}},
      {"no date here", {}},
  };
  std::vector<host::Date> found;
  for (const Case& c : cases) {
    DaysInLine(c.line, around, found);
    EXPECT_EQ(found, c.days) << c.line;
  }
  EXPECT_EQ(FullYear(97, {2026, 1, 1}), 1997);
  EXPECT_EQ(FullYear(5, {2026, 1, 1}), 2005);
  EXPECT_EQ(FullYear(30, {2026, 1, 1}), 2030);
}

// The program's own files among the logs are never read as logs, whatever the list says.
TEST(DayScanTest, PassesOverWorkFilesAndMissingLogs) {
  nvtest::TempDir dir;
  const std::string session = nvtest::Crlf({kSep, "10:00 ANN LEE [1] - DALLAS on 3/20/97", kSep});
  nvtest::WriteFile(dir.File("NVTALLY.ACT"), "ACTIVITY.TMP\r\nACTIVITY.1\r\nACTIVITY.9\r\n");
  nvtest::WriteFile(dir.File("ACTIVITY.TMP"), session);
  nvtest::WriteFile(dir.File("ACTIVITY.1"), session);
  DayScan scan;
  const Collected got = Scan(dir.path, {1997, 3, 20}, &scan);
  EXPECT_EQ(scan.logs, (std::vector<std::string>{"ACTIVITY.1", "ACTIVITY.9"}));
  EXPECT_EQ(scan.skipped, (std::vector<std::string>{"ACTIVITY.9"}));
  ASSERT_EQ(got.days.size(), 1u);
}

// The progress names a log of the list at every call, between the rounds of the side-by-side
// reading too (each log has had its turn then), and its part of the reading only grows.
TEST(DayScanTest, TheProgressNamesALogOfTheListThroughout) {
  nvtest::TempDir dir;
  nvtest::WriteFile(dir.File("NVTALLY.ACT"), "ACTIVITY.1\r\nACTIVITY.2\r\n");
  for (const char* log : {"ACTIVITY.1", "ACTIVITY.2"}) {
    nvtest::WriteFile(dir.File(log), nvtest::Crlf({kSep, "10:00 ANN LEE [1] - X on 3/19/97", kSep,
                                                   "10:00 BOB [1] - X on 3/20/97", kSep}));
  }
  Settings settings;
  settings.log_path = dir.path;
  Collected collected;
  std::vector<std::string> named;
  double last_part = 0;
  const DayScan scan =
      ScanAllDays(settings, {1997, 3, 20}, collected,
                  [&](const std::string& log, size_t index, size_t count, double part) {
                    EXPECT_LT(index, count);
                    EXPECT_GE(part, last_part);
                    last_part = part;
                    named.push_back(log);
                  });
  ASSERT_FALSE(named.empty());
  for (const std::string& log : named) {
    EXPECT_TRUE(log == "ACTIVITY.1" || log == "ACTIVITY.2") << log;
  }
  EXPECT_EQ(collected.days.size(), 2u);
}

}  // namespace
}  // namespace nv::trends
