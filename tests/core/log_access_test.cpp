// A log in the middle of its rewrite is never read: a batch run beside a trim held at each of the
// trim's calls that change a file counts today's calls once, or, when the trim outlasts the wait,
// leaves the log out, names it and ends with exit 7. Never twice, as the log holds today's lines
// twice between the trim's last write and its cut.
#include "core/log_access.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/failure_text.h"
#include "core/scan.h"
#include "core/startup.h"
#include "core/work_files.h"
#include "maintenance/trim_one_log.h"
#include "reports/batch_run.h"
#include "support/fault_seam.h"
#include "support/temp_dir.h"

namespace nv {
namespace {

using nvtest::Crlf;
using nvtest::WriteFile;
using std::chrono::milliseconds;

constexpr int kTodaysCalls = 30;

// Two old days, the day the trim keeps from, and today's calls.
std::string ActivityLog() {
  const std::string sep(40, '-');
  std::vector<std::string> lines{"00:00 log opened"};
  for (const char* day : {"3/10/97", "3/12/97", "3/18/97"}) {
    for (int i = 0; i < 20; ++i) {
      lines.insert(lines.end(),
                   {sep, "09:00 OLD CALLER " + std::to_string(i) + " [5] - NOWHERE on " + day,
                    "09:10 Signed off"});
    }
  }
  for (int i = 0; i < kTodaysCalls; ++i) {
    lines.insert(lines.end(),
                 {sep, "10:00 CALLER " + std::to_string(i) + " [7] - DALLAS on 3/20/97",
                  "10:05 Wrote message to ALL", "10:20 Signed off"});
  }
  lines.push_back(sep);
  return Crlf(lines);
}

// Where the trim in its own thread is held: the seam sleeps at the trim's `at`th call that
// changes a file (counted from 0), and only there, as the scan beside it writes files too.
struct TrimHold {
  std::atomic<std::thread::id> trimmer;
  std::atomic<int> calls = 0;
  int at = -1;
  milliseconds hold{0};
  std::atomic<bool> reached = false;
} g_hold;

host::IoError HoldTrim(host::FileCall) {
  if (std::this_thread::get_id() != g_hold.trimmer.load()) return host::IoError::None;
  if (g_hold.calls++ == g_hold.at) {
    g_hold.reached = true;
    std::this_thread::sleep_for(g_hold.hold);
  }
  return host::IoError::None;
}

struct Outcome {
  int trim_calls = 0;
  bool trim_held = false;   // the hold was reached
  bool log_locked = false;  // the trim held the log's lock at its hold
  int status = -1;
  int calls = -1;  // the day's calls, as the bulletins count them
  std::string errors;
  std::string held_back;  // the line that names the log held back
};

// A batch run of 3/20/97 started while the trim of its one log is held at call `at` for `hold`.
Outcome BatchBesideTrim(int at, milliseconds hold, const LogWaits& waits) {
  nvtest::TempDir dir;
  const std::string log = dir.File("ACTIVITY.1");
  WriteFile(log, ActivityLog());
  WriteFile(dir.File(kLogListName), Crlf({"ACTIVITY.1"}));
  WriteFile(dir.File(kConfigFileName), Crlf({"BBS", "SYSOP", "FROM", dir.path, "", "", ""}));
  Program program;
  nvtest::ScriptedMessages messages;
  nvtest::PrepareProgram(program, dir.path, {1997, 3, 20}, &messages);
  program.argument_text = "OUTPUT";
  program.log_waits = waits;

  g_hold.calls = 0;
  g_hold.at = at;
  g_hold.hold = hold;
  g_hold.reached = false;
  const nvtest::ScopedFaultSeam hold_trim(HoldTrim);
  RewriteOptions small_steps;
  small_steps.chunk = 1024;
  host::IoError trimmed = host::IoError::Other;
  std::atomic<bool> done = false;
  std::thread trim([&] {
    g_hold.trimmer = std::this_thread::get_id();
    trimmed = TrimOneLog({log, dir.File(kActivityJournalName), "3/18/97"}, small_steps);
    done = true;
  });
  Outcome out;
  while (!g_hold.reached && !done) std::this_thread::sleep_for(milliseconds(1));
  out.trim_held = g_hold.reached;
  if (out.trim_held) {
    host::File probe;
    EXPECT_EQ(host::Open(log, host::OpenMode::Read, probe), host::IoError::None);
    out.log_locked = host::LockWhole(probe) != host::IoError::None;
  }
  testing::internal::CaptureStderr();
  out.status = RunBatch(program);
  out.errors = testing::internal::GetCapturedStderr();
  out.calls = program.totals.calls;
  trim.join();
  g_hold.trimmer = std::thread::id();
  EXPECT_EQ(trimmed, host::IoError::None);
  out.trim_calls = g_hold.calls;
  out.held_back = "nvtally: cannot read the log " +
                  QuotedPath(host::JoinPath(dir.path, "ACTIVITY.1")) + ": is being trimmed\n";
  return out;
}

TEST(ReadBesideARewrite, ATrimHeldAtEachStepIsWaitedForOrTheLogNamed) {
  const int calls = BatchBesideTrim(-1, milliseconds(0), {}).trim_calls;
  ASSERT_GT(calls, 5);
  int locked = 0;
  for (int at = 0; at < calls; ++at) {
    SCOPED_TRACE("held at call " + std::to_string(at));
    // A trim that ends within the wait: the run waits for it and counts the trimmed log.
    const Outcome ends =
        BatchBesideTrim(at, milliseconds(150), {milliseconds(50), milliseconds(10000)});
    ASSERT_TRUE(ends.trim_held);
    EXPECT_EQ(ends.status, kExitOk);
    EXPECT_EQ(ends.calls, kTodaysCalls);
    EXPECT_EQ(ends.errors, "");
    // A trim that outlasts it: the log is left out, never read half rewritten.
    const Outcome outlasts =
        BatchBesideTrim(at, milliseconds(700), {milliseconds(50), milliseconds(250)});
    ASSERT_TRUE(outlasts.trim_held);
    if (outlasts.log_locked) {
      ++locked;
      EXPECT_EQ(outlasts.status, kExitSomeLogsUnread);
      EXPECT_EQ(outlasts.calls, 0);
      EXPECT_EQ(outlasts.errors, outlasts.held_back);
    } else {
      EXPECT_EQ(outlasts.status, kExitOk);
      EXPECT_EQ(outlasts.calls, kTodaysCalls);
    }
  }
  EXPECT_GT(locked, calls / 2);  // the trim holds the log's lock for its rewrite
}

// A rewrite that a run left half done: the SysOp learns which journal, which log, and the two
// ways out, wherever the log is named.
TEST(ReadBesideARewrite, ALeftJournalIsNamedWithWhatToDo) {
  ScanReport report;
  report.unread.push_back(
      {{"C:\\LOGS\\ACTIVITY.2", host::IoError::None, {JournalState::Left, "C:\\LOGS\\NVEDIT.JNL"}},
       false});
  report.unread.push_back(
      {{"C:\\LOGS\\ACTIVITY.3", host::IoError::None, {JournalState::Running, ""}}, false});
  EXPECT_EQ(UnreadDescriptions(report),
            (std::vector<std::string>{
                "the log " + QuotedPath("C:\\LOGS\\ACTIVITY.2") +
                    ": may be half rewritten: the journal " + QuotedPath("C:\\LOGS\\NVEDIT.JNL") +
                    " of a rewrite that did not end concerns it; restore the log from a backup, "
                    "or delete the journal to accept the log as it stands",
                "the log " + QuotedPath("C:\\LOGS\\ACTIVITY.3") + ": is being trimmed"}));
}

}  // namespace
}  // namespace nv
