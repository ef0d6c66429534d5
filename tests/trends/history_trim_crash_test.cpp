// A trim killed at each of its steps, the history's commit among them: the next trim finishes the
// job, and no day has lost a figure. POSIX only: the trim runs in a child process that kills
// itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include "maintenance/finish_rewrites.h"
#include "support/killed_at_call.h"
#include "support/temp_dir.h"
#include "trends/history_board.h"

namespace nv::trends {
namespace {

using nvtest::Figures;
using nvtest::MakeBoard;
using nvtest::Read;
using nvtest::ReadWithHistory;
using nvtest::Trim;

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
}  // namespace
}  // namespace nv::trends
