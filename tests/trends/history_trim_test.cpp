// Trends that outlive the trim: on a generated board, every day's figures after a trim, taken
// from the logs and the history, equal those the logs gave before it, whether a trends run stored
// the days first or the trim did, and wherever a kill stopped the trim.
#include <gtest/gtest.h>

#include <map>

#include "core/today_key.h"
#include "history/history_file.h"
#include "log_generator.h"
#include "maintenance/finish_rewrites.h"
#include "maintenance/trim_logs.h"
#include "support/killed_at_call.h"
#include "support/temp_dir.h"
#include "trends/exports.h"
#include "trends/history_days.h"

namespace nv::trends {
namespace {

constexpr host::Date kToday{2026, 12, 31};

// Every day's JSON line, and the period's CSV files, from the logs and (when given) the history.
struct Figures {
  std::map<std::string, std::string> days;  // by date
  std::string csv;
  bool operator==(const Figures&) const = default;
};

// Shown as the lines that differ, when a comparison fails.
void PrintTo(const Figures& f, std::ostream* out) {
  for (const auto& [date, line] : f.days) *out << "\n" << line;
  *out << "\n" << f.csv;
}

Figures Read(const std::string& dir, history::HistoryFile* history) {
  Settings settings;
  settings.log_path = dir;
  Figures figures;
  PeriodBuilder builder({}, [&](const DayRow& row, const history::Day& day) {
    figures.days[IsoDate(row.date)] = JsonLine(row, day);
  });
  HistoryDays days(builder, history);
  const DayScan scan = ScanAllDays(settings, kToday, days);
  EXPECT_TRUE(scan.problems.empty());
  EXPECT_TRUE(days.Finish()) << days.failure();
  for (const CsvFile& file : CsvFiles(builder.Finish(scan.logs))) {
    figures.csv += file.name + "\n" + file.bytes;
  }
  return figures;
}

// The figures as a trends run gives them, from the logs and the history beside them.
Figures ReadWithHistory(const std::string& dir, bool store) {
  history::HistoryFile history;
  EXPECT_EQ(history.Open(history::HistoryPath(dir), store), history::State::Usable);
  return Read(dir, &history);
}

void MakeBoard(const std::string& dir) {
  nvgen::LogOptions options;
  options.today = {kToday.year, kToday.month, kToday.day};
  options.nodes = 3;
  options.days = 12;
  options.sessions_per_day = 6;
  options.hostile = true;
  options.bot_names = 4;
  options.seed = 34;
  ASSERT_TRUE(nvgen::WriteLogSet(options, dir));
  // Without the missing log the generator lists, at which a trim stops.
  nvtest::WriteFile(dir + "/NVTALLY.ACT", "ACTIVITY.1\r\nACTIVITY.2\r\nACTIVITY.3\r\n");
  nvtest::WriteFile(dir + "/NVTALLY.DAT", "12/30/26\r\n");
  host::Ignore(host::Remove(history::HistoryPath(dir)));
}

TrimResult Trim(const std::string& dir) {
  Program program;
  nvtest::PrepareProgram(program, dir, kToday, nullptr);
  program.settings.trim_days = "5";
  return TrimLogsOnce(program, {});
}

TEST(HistoryTrimTest, EveryDayKeepsItsFiguresThroughTheTrim) {
  for (const bool trends_first : {true, false}) {
    SCOPED_TRACE(trends_first ? "a trends run before the trim" : "no trends run before");
    nvtest::TempDir dir;
    MakeBoard(dir.path);
    const Figures before = Read(dir.path, nullptr);
    ASSERT_EQ(before.days.size(), 12u);
    if (trends_first) {
      EXPECT_EQ(ReadWithHistory(dir.path, true), before);
    }
    const std::string log = nvtest::ReadFile(dir.File("ACTIVITY.1"));
    const TrimResult result = Trim(dir.path);
    ASSERT_EQ(result.outcome, TrimOutcome::Trimmed) << result.file;
    ASSERT_LT(nvtest::ReadFile(dir.File("ACTIVITY.1")).size(), log.size());
    // The logs alone have lost days; with the history nothing is lost, and a second run, which
    // stores what it reads, changes nothing.
    EXPECT_NE(Read(dir.path, nullptr), before);
    EXPECT_EQ(ReadWithHistory(dir.path, true), before);
    EXPECT_EQ(ReadWithHistory(dir.path, false), before);
  }
}

TEST(HistoryTrimTest, AHistoryTheTrimCannotWriteKeepsEveryLogAsItWas) {
  nvtest::TempDir dir;
  MakeBoard(dir.path);
  nvtest::WriteFile(host::NativePath(history::HistoryPath(dir.path)), "not a database\r\n");
  const std::string log = nvtest::ReadFile(dir.File("ACTIVITY.1"));
  const TrimResult result = Trim(dir.path);
  EXPECT_EQ(result.outcome, TrimOutcome::HistoryFailed);
  EXPECT_EQ(result.file, history::HistoryPath(dir.path));
  EXPECT_EQ(nvtest::ReadFile(dir.File("ACTIVITY.1")), log);
  EXPECT_EQ(nvtest::ReadFile(dir.File("NVTALLY.DAT")), "12/30/26\r\n");
  EXPECT_EQ(nvtest::ReadFile(host::NativePath(history::HistoryPath(dir.path))),
            "not a database\r\n");
}

#ifndef _WIN32
// Killed at each call that changes a file (the history's commit among them), then started again:
// the next trim finishes the job, and no day has lost a figure.
TEST(HistoryTrimTest, ATrimKilledAtEachStepLosesNoDay) {
  nvtest::TempDir dir;
  MakeBoard(dir.path);
  const Figures before = Read(dir.path, nullptr);
  int untouched = 0, trimmed = 0;
  for (long call = 1;; ++call) {
    MakeBoard(dir.path);
    const std::string log = nvtest::ReadFile(dir.File("ACTIVITY.2"));
    const bool killed = nvtest::RunKilledAt(call, [&] { Trim(dir.path); });
    untouched += nvtest::ReadFile(dir.File("ACTIVITY.2")) == log;
    FinishRewrites(dir.path);
    const TrimResult again = Trim(dir.path);
    ASSERT_TRUE(again.outcome == TrimOutcome::Trimmed || again.outcome == TrimOutcome::DoneToday)
        << call;
    ASSERT_EQ(ReadWithHistory(dir.path, false), before) << "killed at call " << call;
    trimmed += !killed;
    if (!killed) break;
  }
  EXPECT_GT(untouched, 1);
  EXPECT_EQ(trimmed, 1);
}
#endif

}  // namespace
}  // namespace nv::trends
