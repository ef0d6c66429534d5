#include "trends/history_board.h"

#include <gtest/gtest.h>

#include "log_generator.h"
#include "support/temp_dir.h"
#include "trends/exports.h"
#include "trends/history_days.h"
#include "trends/resume_points.h"

namespace nvtest {

void PrintTo(const Figures& f, std::ostream* out) {
  for (const auto& [date, line] : f.days) *out << "\n" << line;
  *out << "\n" << f.csv;
}

Figures Read(const std::string& dir, nv::history::HistoryFile* history) {
  nv::Settings settings;
  settings.log_path = dir;
  Figures figures;
  nv::trends::PeriodBuilder builder(
      {}, [&](const nv::trends::DayRow& row, const nv::history::Day& day) {
        figures.days[nv::trends::IsoDate(row.date)] = nv::trends::JsonLine(row, day);
      });
  nv::trends::HistoryDays days(&builder, history);
  // As a trends run reads: going on from where the last one stopped, and leaving the next its
  // points.
  const nv::trends::DayScan scan = nv::trends::ScanGoingOn(settings, history, kBoardToday, days);
  EXPECT_TRUE(scan.problems.empty());
  days.StoreReadings(nv::trends::NextReadings(settings, scan));
  EXPECT_TRUE(days.Finish()) << days.failure();
  for (const nv::trends::CsvFile& file : nv::trends::CsvFiles(builder.Finish(scan.logs))) {
    figures.csv += file.name + "\n" + file.bytes;
  }
  return figures;
}

// The figures as a trends run gives them, from the logs and the history beside them.
Figures ReadWithHistory(const std::string& dir, bool store) {
  nv::history::HistoryFile history;
  EXPECT_EQ(history.Open(nv::history::HistoryPath(dir), store), nv::history::State::Usable);
  return Read(dir, &history);
}

void MakeBoard(const std::string& dir, bool hostile) {
  nvgen::LogOptions options;
  options.today = {kBoardToday.year, kBoardToday.month, kBoardToday.day};
  options.nodes = 3;
  options.days = 12;
  options.sessions_per_day = 6;
  options.hostile = hostile;
  options.bot_names = 4;
  options.seed = 34;
  ASSERT_TRUE(nvgen::WriteLogSet(options, dir));
  // Without the missing log the generator lists, at which a trim stops.
  WriteFile(dir + "/NVTALLY.ACT", "ACTIVITY.1\r\nACTIVITY.2\r\nACTIVITY.3\r\n");
  WriteFile(dir + "/NVTALLY.DAT", "12/30/26\r\n");
  host::Ignore(host::Remove(nv::history::HistoryPath(dir)));
}

nv::TrimResult Trim(const std::string& dir) {
  nv::Program program;
  PrepareProgram(program, dir, kBoardToday, nullptr);
  program.settings.trim_days = "5";
  return nv::TrimLogsOnce(program, {});
}

}  // namespace nvtest
