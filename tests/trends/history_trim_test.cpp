// Trends that outlive the trim: on a generated board, every day's figures after a trim, taken
// from the logs and the history, equal those the logs gave before it, whether a trends run stored
// the days first or the trim did; and a history the trim cannot write keeps it from trimming.
#include <gtest/gtest.h>

#include "core/failure_text.h"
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

  // The windows' trim tells it, since every later start would fail the same way.
  Program program;
  nvtest::ScriptedMessages messages;
  nvtest::PrepareProgram(program, dir.path, nvtest::kBoardToday, &messages);
  program.settings.trim_days = "5";
  TrimLogs(program, {});
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].title, "NVTally Log Trimmer");
  EXPECT_EQ(messages.shown[0].icon, Icon::Exclamation);
  EXPECT_NE(messages.shown[0].text.find(QuotedPath(history::HistoryPath(dir.path)) + " damaged"),
            std::string::npos)
      << messages.shown[0].text;
  EXPECT_EQ(nvtest::ReadFile(dir.File("ACTIVITY.1")), log);
}

// A nightly run goes on from where the last one stopped: what the logs gained (yesterday's last
// sessions going on past midnight, the new day) gives the figures a whole reading gives, also
// after a trim; what lies before the point is not read again, so an edit there by another program
// goes unseen, as it does by the follower.
TEST(HistoryTrimTest, ANightlyRunGoesOnFromWhereTheLastStopped) {
  nvtest::TempDir dir, twin;
  // In time order: a line of a later day among old ones would keep the point before it.
  constexpr bool kInOrder = false;
  MakeBoard(dir.path, kInOrder);
  ASSERT_EQ(ReadWithHistory(dir.path, true), Read(dir.path, nullptr));
  const std::string sep(40, '-');
  const auto night = [&](const std::string& board, int day) {
    const auto append = [&](const char* log, const std::vector<std::string>& lines) {
      for (const std::string& line : lines) {
        nvtest::AppendAsTheBbs(board + "/" + log, line + "\r\n");
      }
    };
    const std::string key = "1/" + std::to_string(day) + "/27";
    append("ACTIVITY.1", {"00:02 Door - LORD Running door", "00:09 Signed off normally", sep,
                          "00:20 ANN LEE [1] - DALLAS on " + key, "00:21 Door - BRE Running door",
                          "00:30 Signed off normally", sep});
    append("ACTIVITY.2",
           {sep, "01:00 NEW CALLER " + std::to_string(day) + " [9] - X on " + key,
            "01:01 BOT failed password check", sep, "02:00 BOB JONES [2] - BOSTON on " + key});
  };
  night(dir.path, 1);
  const Figures first = ReadWithHistory(dir.path, true);
  EXPECT_EQ(first, Read(dir.path, nullptr));
  EXPECT_EQ(first.days.count("2027-01-01"), 1u);

  // An edit of an old line by another program, keeping the length: not read again.
  std::string log = nvtest::ReadFile(dir.File("ACTIVITY.1"));
  const size_t old_line = log.find(" [", log.find(sep) + sep.size());
  ASSERT_NE(old_line, std::string::npos);
  log[old_line - 1] = log[old_line - 1] == 'Q' ? 'Z' : 'Q';
  nvtest::WriteFile(dir.File("ACTIVITY.1"), log);
  night(dir.path, 2);
  const Figures second = ReadWithHistory(dir.path, true);
  EXPECT_NE(second, Read(dir.path, nullptr));
  EXPECT_EQ(second.days.at("2026-12-20"), first.days.at("2026-12-20"));

  // Through a trim, whose cut moves each point back: the figures of the same board read whole
  // without the trim.
  MakeBoard(dir.path, kInOrder);
  ASSERT_EQ(ReadWithHistory(dir.path, true), Read(dir.path, nullptr));
  night(dir.path, 1);
  for (const char* name : {"ACTIVITY.1", "ACTIVITY.2", "ACTIVITY.3", "NVTALLY.ACT"}) {
    nvtest::WriteFile(twin.File(name), nvtest::ReadFile(dir.File(name)));
  }
  ASSERT_EQ(Trim(dir.path).outcome, TrimOutcome::Trimmed);
  // Unseen again: the reading went on from its point, moved back by the cut.
  log = nvtest::ReadFile(dir.File("ACTIVITY.1"));
  const size_t kept_line = log.find(" on 12/28/26");  // the end of a caller's place
  ASSERT_NE(kept_line, std::string::npos);
  log[kept_line - 1] = log[kept_line - 1] == 'Q' ? 'Z' : 'Q';
  nvtest::WriteFile(dir.File("ACTIVITY.1"), log);
  night(dir.path, 2);
  night(twin.path, 2);
  EXPECT_EQ(ReadWithHistory(dir.path, true), Read(twin.path, nullptr));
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
