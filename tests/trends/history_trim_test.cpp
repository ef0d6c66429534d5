// Trends that outlive the trim: on a generated board, every day's figures after a trim, taken
// from the logs and the history, equal those the logs gave before it, whether a trends run stored
// the days first or the trim did; and a history the trim cannot write keeps it from trimming.
#include <gtest/gtest.h>

#include "core/work_files.h"
#include "history/history_file.h"
#include "support/temp_dir.h"
#include "trends/history_board.h"

namespace nv::trends {
namespace {

using nvtest::Figures;
using nvtest::MakeBoard;
using nvtest::Read;
using nvtest::ReadWithHistory;
using nvtest::Trim;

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

// A log that a journal left half done holds back cannot be read for the history either: the
// trim trims nothing and says what holds the log back, as the batch run does.
TEST(HistoryTrimTest, ALogALeftJournalHoldsBackKeepsEveryLogAsItWasAndIsNamedWithWhy) {
  nvtest::TempDir dir;
  MakeBoard(dir.path);
  nvtest::WriteFile(dir.File(kActivityJournalName), "");  // a journal cut to nothing
  const std::string log = nvtest::ReadFile(dir.File("ACTIVITY.1"));
  const TrimResult result = Trim(dir.path);
  EXPECT_EQ(result.outcome, TrimOutcome::HistoryFailed);
  EXPECT_EQ(result.file, LogDir(dir.path).File("ACTIVITY.1"));
  EXPECT_NE(result.why.find("may be half rewritten: the journal"), std::string::npos) << result.why;
  EXPECT_EQ(nvtest::ReadFile(dir.File("ACTIVITY.1")), log);
  EXPECT_EQ(nvtest::ReadFile(dir.File(kActivityJournalName)), "");
}

}  // namespace
}  // namespace nv::trends
