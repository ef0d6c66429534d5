// A log in the middle of its rewrite is never read: a batch run beside a trim held at each of the
// trim's calls that change a file counts today's calls once, or, when the trim outlasts the wait,
// leaves the log out, names it and ends with exit 7. Never twice, as the log holds today's lines
// twice between the trim's last write and its cut.
#include "core/log_access.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "core/failure_text.h"
#include "core/log_watch.h"
#include "core/rewrite_mark.h"
#include "core/scan.h"
#include "core/startup.h"
#include "core/today_key.h"
#include "core/work_files.h"
#include "maintenance/live_rewrite.h"
#include "maintenance/trim_one_log.h"
#include "reports/batch_run.h"
#include "support/fault_seam.h"
#include "support/held_rewrite.h"
#include "support/other_process_lock.h"
#include "support/temp_dir.h"
#include "trends/day_scan.h"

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

struct Outcome {
  int trim_calls = 0;
  bool trim_held = false;   // the hold was reached
  bool log_locked = false;  // the trim held the log's lock at its hold
  int status = -1;
  int calls = -1;  // the day's calls, as the bulletins count them
  std::string errors;
  std::string held_back;  // the line that names the log held back
};

// A batch run of 3/20/97 started while the trim of its one log is held at call `at` for `hold`;
// a hold until released ends when the run is through, so the trim outlasts any wait however
// loaded the machine.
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

  RewriteOptions small_steps;
  small_steps.chunk = 1024;
  host::IoError trimmed = host::IoError::Other;
  nvtest::HeldRewrite trim(
      [&] {
        trimmed = TrimOneLog({log, dir.File(kActivityJournalName), "3/18/97"}, small_steps);
      },
      at, hold);
  Outcome out;
  out.trim_held = trim.Reached();
  if (out.trim_held) {
    host::File probe;
    EXPECT_EQ(host::Open(log, host::OpenMode::Read, probe), host::IoError::None);
    out.log_locked = host::LockWhole(probe) != host::IoError::None;
  }
  testing::internal::CaptureStderr();
  out.status = RunBatch(program);
  out.errors = testing::internal::GetCapturedStderr();
  out.calls = program.totals.calls;
  trim.Release();
  trim.Join();
  EXPECT_EQ(trimmed, host::IoError::None);
  out.trim_calls = trim.Calls();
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
        BatchBesideTrim(at, nvtest::kHoldUntilReleased, {milliseconds(50), milliseconds(250)});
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

// --- No node waits on a reader, and no reader on another ---

// The day's calls in ACTIVITY.1 and ACTIVITY.2, each holding ActivityLog(), for a batch run or
// a trends reading of 3/20/97.
struct BoardLogs {
  // ACTIVITY.1 to ACTIVITY.`count`, each ActivityLog(), all of them listed.
  explicit BoardLogs(const LogWaits& waits, int count = 2) {
    std::vector<std::string> list;
    for (int n = 1; n <= count; ++n) {
      WriteFile(Log(n), ActivityLog());
      list.push_back("ACTIVITY." + std::to_string(n));
    }
    WriteFile(dir.File(kLogListName), Crlf(list));
    WriteFile(dir.File(kConfigFileName), Crlf({"BBS", "SYSOP", "FROM", dir.path, "", "", ""}));
    nvtest::PrepareProgram(program, dir.path, {1997, 3, 20}, &messages);
    program.argument_text = "OUTPUT";
    program.log_waits = waits;
  }
  std::string Log(int n) const { return dir.File("ACTIVITY." + std::to_string(n)); }

  // A batch run: its exit status, with what it wrote to standard error.
  int Batch(std::string& errors) {
    testing::internal::CaptureStderr();
    const int status = RunBatch(program);
    errors = testing::internal::GetCapturedStderr();
    return status;
  }

  nvtest::TempDir dir;
  Program program;
  nvtest::ScriptedMessages messages;
};

// The rewrites a reader meets: a trim, an editor's save that changes an earlier day, and one that
// puts a line before the rest. All keep today's calls.
struct Rewrite {
  const char* what;
  std::function<void(const BoardLogs&, int log)> run;
};

std::vector<Rewrite> Rewrites() {
  return {
      {"a trim",
       [](const BoardLogs& logs, int n) {
         RewriteOptions small_steps;
         small_steps.chunk = 1024;
         EXPECT_EQ(
             TrimOneLog({logs.Log(n), logs.dir.File(kActivityJournalName), "3/18/97"}, small_steps),
             host::IoError::None);
       }},
      {"an editor's save",
       [](const BoardLogs& logs, int n) {
         std::string text = ActivityLog();
         text.replace(text.find("OLD CALLER 3"), 12, "OLD CALLER X");
         LiveRewrite save;
         save.path = logs.Log(n);
         save.expected = ActivityLog();
         save.replacement = text;
         EXPECT_EQ(RewriteLive(save), LiveRewriteResult::Saved);
       }},
      {"an editor's save that puts a line first",
       [](const BoardLogs& logs, int n) {
         LiveRewrite save;
         save.path = logs.Log(n);
         save.expected = ActivityLog();
         save.replacement = "00:00 A NOTE OF THE SYSOP'S\r\n" + ActivityLog();
         EXPECT_EQ(RewriteLive(save), LiveRewriteResult::Saved);
       }},
  };
}

// Holds `rewrite` of log `n` of `logs` for `hold` halfway through its calls that change a file,
// where its journal lies in LogPath.
std::unique_ptr<nvtest::HeldRewrite> HoldHalfway(const Rewrite& rewrite, BoardLogs& logs, int n,
                                                 milliseconds hold) {
  int calls = 0;
  {
    BoardLogs trial({});
    nvtest::HeldRewrite free([&] { rewrite.run(trial, n); }, -1, milliseconds(0));
    free.Join();
    calls = free.Calls();
  }
  EXPECT_GT(calls, 2);
  auto held = std::make_unique<nvtest::HeldRewrite>([&] { rewrite.run(logs, n); }, calls / 2, hold);
  EXPECT_TRUE(held->Reached());
  return held;
}

// A node holding ACTIVITY.1's lock long while ACTIVITY.2's rewrite ends during the wait: the
// rewrite concerned the other log, and ACTIVITY.1 is read as a node's log is.
TEST(ReadBesideARewrite, ANodesLockIsNeverTakenForAnotherLogsRewrite) {
  for (const Rewrite& rewrite : Rewrites()) {
    SCOPED_TRACE(rewrite.what);
    BoardLogs logs({milliseconds(50), milliseconds(5000)});
    nvtest::OtherProcessLock node(logs.Log(1));
    ASSERT_TRUE(node.locked);
    const auto held = HoldHalfway(rewrite, logs, 2, milliseconds(300));
    std::string errors;
    [[maybe_unused]] const int status = logs.Batch(errors);
    EXPECT_EQ(errors.find("is being trimmed"), std::string::npos) << errors;
#if !defined(_WIN32)
    // Windows refuses reads of bytes that another process holds locked.
    EXPECT_EQ(status, kExitOk);
    EXPECT_EQ(logs.program.totals.calls, 2 * kTodaysCalls);
#endif
  }
}

// The calls of 3/20/97 as a trends reading counts them.
struct TodaysCalls : trends::DaySink {
  int calls = 0;
  void Begin(long long) override { calls = 0; }
  void Day(const trends::DayTally& day) override {
    if (day.date != host::Date{1997, 3, 20}) return;
    for (const int n : day.calls_by_hour) calls += n;
  }
};

// A trends reading and a batch run started together beside a trim of ACTIVITY.2, with no node:
// neither waits on the other, and while the trends reading goes on, a node may append at once.
TEST(ReadBesideARewrite, TwoReadersBesideATrimNeverWaitOnEachOther) {
  BoardLogs logs({milliseconds(50), milliseconds(5000)});
  const auto trim = HoldHalfway(Rewrites()[0], logs, 2, milliseconds(300));
  std::atomic<bool> batch_done = false;
  std::atomic<bool> node_appended = false;
  TodaysCalls trends_calls;
  // Its own copy: the batch run reads the settings into the program afresh meanwhile.
  const Settings trends_settings = logs.program.settings;
  std::thread trends_reading([&] {
    bool first = true;
    trends::ScanAllDays(
        trends_settings, {1997, 3, 20}, trends_calls,
        [&](const std::string&, size_t, size_t, double) {
          if (!std::exchange(first, false)) return;
          {
            host::File node;  // its lock goes with it
            node_appended =
                host::Open(logs.Log(1), host::OpenMode::Append, node) == host::IoError::None &&
                host::LockWhole(node) == host::IoError::None &&
                host::Write(node, "11:00 A NODE WROTE THIS\r\n", 25) == host::IoError::None;
          }
          // The reading keeps its logs open here until the batch run is done (or a while).
          for (int i = 0; i < 300 && !batch_done; ++i)
            std::this_thread::sleep_for(milliseconds(10));
        },
        logs.program.log_waits);
  });
  std::this_thread::sleep_for(milliseconds(50));
  std::string errors;
  EXPECT_EQ(logs.Batch(errors), kExitOk);
  batch_done = true;
  trends_reading.join();
  EXPECT_EQ(errors, "");
  EXPECT_EQ(logs.program.totals.calls, 2 * kTodaysCalls);
  EXPECT_TRUE(node_appended);
  EXPECT_EQ(trends_calls.calls, 2 * kTodaysCalls);
}

// A trim, on a thread of its own, that is slow at each of its calls that change a file while its
// journal lies in `g_slow_journal`, and quick between two logs, as a trim of large logs is.
std::atomic<std::thread::id> g_slow_rewriter;
std::string g_slow_journal;
host::IoError SlowDown(host::FileCall) {
  if (std::this_thread::get_id() == g_slow_rewriter.load() && host::Exists(g_slow_journal))
    std::this_thread::sleep_for(milliseconds(15));
  return host::IoError::None;
}

// A trim goes through the logs one after the other, and each log's rewrite voids the reading
// that met it. However many logs it goes through, the readers beside it wait for each rewrite
// and count the day whole once the trim is done: no log is left out as being trimmed.
TEST(ReadBesideARewrite, ATrimOfEveryLogInTurnLeavesNoLogOut) {
  constexpr int kLogs = 5;
  const struct {
    const char* what;
    std::function<void(BoardLogs&)> read;
  } readers[] = {
      {"a batch run",
       [](BoardLogs& logs) {
         std::string errors;
         EXPECT_EQ(logs.Batch(errors), kExitOk);
         EXPECT_EQ(errors, "");
         EXPECT_EQ(logs.program.totals.calls, kLogs * kTodaysCalls);
       }},
      {"a trends reading",
       [](BoardLogs& logs) {
         TodaysCalls calls;
         const trends::DayScan scan = trends::ScanAllDays(logs.program.settings, {1997, 3, 20},
                                                          calls, {}, logs.program.log_waits);
         EXPECT_TRUE(scan.problems.empty()) << scan.problems.front().path;
         EXPECT_EQ(calls.calls, kLogs * kTodaysCalls);
       }},
  };
  for (const auto& reader : readers) {
    SCOPED_TRACE(reader.what);
    BoardLogs logs({milliseconds(50), milliseconds(5000)}, kLogs);
    logs.program.log_threads = kLogs;  // every log opened ahead of the reader
    g_slow_journal = logs.dir.File(kActivityJournalName);
    nvtest::ScopedFaultSeam seam(SlowDown);
    std::thread trim([&] {
      g_slow_rewriter = std::this_thread::get_id();
      for (int n = 1; n <= kLogs; ++n) Rewrites()[0].run(logs, n);
      g_slow_rewriter = std::thread::id();
    });
    while (!host::Exists(g_slow_journal)) {
      std::this_thread::sleep_for(milliseconds(1));
    }
    reader.read(logs);
    trim.join();
  }
}

// A batch run waiting for ACTIVITY.1's rewrite keeps no other log locked: a node appends to
// ACTIVITY.2 under the lock at once, while its search has opened that log ahead of the reader.
TEST(ReadBesideARewrite, ANodeAppendsAtOnceWhileARunWaitsForAnotherLog) {
  BoardLogs logs({milliseconds(50), milliseconds(5000)});
  logs.program.log_threads = 2;
  const auto trim = HoldHalfway(Rewrites()[0], logs, 1, milliseconds(1000));
  int status = -1;
  std::string errors;
  std::atomic<bool> batch_done = false;
  std::thread batch([&] {
    status = logs.Batch(errors);
    batch_done = true;
  });
  std::this_thread::sleep_for(milliseconds(200));  // the search has opened ACTIVITY.2 by now
  host::File node;
  ASSERT_EQ(host::Open(logs.Log(2), host::OpenMode::Append, node), host::IoError::None);
  const auto asked = std::chrono::steady_clock::now();
  const host::IoError locked = host::LockWholeWaiting(node, milliseconds(300));
  const auto waited = std::chrono::steady_clock::now() - asked;
  if (locked == host::IoError::None) {
    EXPECT_EQ(host::Write(node, "11:00 NODE WROTE THIS\r\n", 23), host::IoError::None);
  }
  host::Close(node);
  const bool batch_was_waiting = !batch_done;
  batch.join();
  EXPECT_EQ(locked, host::IoError::None);
  EXPECT_LT(waited, milliseconds(300));
  EXPECT_TRUE(batch_was_waiting);
  EXPECT_EQ(status, kExitOk);
  EXPECT_EQ(errors, "");
  EXPECT_EQ(logs.program.totals.calls, 2 * kTodaysCalls);
}

// The wait decides from its last look: a journal still being written when it began (whose log
// could not be told) and gone before it ended holds back no log that a node holds.
TEST(ReadBesideARewrite, TheWaitDecidesFromItsLastLook) {
  BoardLogs logs({});
  nvtest::OtherProcessLock node(logs.Log(1));
  ASSERT_TRUE(node.locked);
  WriteFile(logs.dir.File(kActivityDraftName), "");
  std::thread written([&] {
    std::this_thread::sleep_for(milliseconds(100));
    std::remove(logs.dir.File(kActivityDraftName).c_str());
  });
  host::File file;
  const LogOpening opening =
      OpenLogToRead(logs.dir.path, logs.Log(1), file, {milliseconds(20), milliseconds(2000)});
  written.join();
  EXPECT_EQ(opening.hold.state, JournalState::None);
  EXPECT_EQ(opening.lock, host::IoError::PermissionDenied);
  EXPECT_TRUE(opening.Readable());
}

// A log of several blocks: a megabyte and a half of an old day, then kBigDaysCalls calls of
// today spread over two megabytes more, so that a trim moves today's lines by a block or more.
constexpr int kBigDaysCalls = 3000;

std::string BigLog() {
  const std::string sep(40, '-');
  std::vector<std::string> lines;
  for (int i = 0; i < 15000; ++i) {
    lines.insert(lines.end(),
                 {sep, "09:00 OLD CALLER [5] - NOWHERE on 3/10/97", "09:10 Signed off"});
  }
  lines.insert(lines.end(), {sep, "08:00 FIRST OF THE KEPT DAY [5] - X on 3/18/97"});
  const std::string padding(700, '.');
  for (int i = 0; i < kBigDaysCalls; ++i) {
    lines.insert(lines.end(),
                 {sep, "10:00 CALLER " + std::to_string(i % 10) + " [7] - DALLAS on 3/20/97",
                  "10:05 Wrote message to ALL " + padding, "10:20 Signed off"});
  }
  lines.push_back(sep);
  return Crlf(lines);
}

// A log rewritten after the scan's search has read it and before the parse reads it from where
// the search stopped (the parse waits for another log's rewrite meanwhile) is seen rewritten,
// and the tally is made again: every call counted once, nothing left out.
TEST(ReadBesideARewrite, ALogRewrittenBetweenItsSearchAndItsParseIsReadAgain) {
  const std::vector<Rewrite> rewrites = Rewrites();
  const struct {
    const Rewrite& waited_for;  // of ACTIVITY.1, held
    const Rewrite& between;     // of ACTIVITY.2, whole
  } cases[] = {
      {rewrites[1], rewrites[0]},  // ACTIVITY.2 shorter
      {rewrites[0], rewrites[2]},  // ACTIVITY.2 longer, its lines further on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.between.what);
    BoardLogs logs({milliseconds(50), milliseconds(5000)});
    logs.program.log_threads = 3;  // both logs searched at once
    const auto first = HoldHalfway(c.waited_for, logs, 1, milliseconds(600));
    int status = -1;
    std::string errors;
    std::thread batch([&] { status = logs.Batch(errors); });
    std::this_thread::sleep_for(milliseconds(200));  // ACTIVITY.2 has been searched by now
    c.between.run(logs, 2);
    batch.join();
    EXPECT_NE(nvtest::ReadFile(logs.Log(2)), ActivityLog());
    EXPECT_EQ(status, kExitOk);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(logs.program.totals.calls, 2 * kTodaysCalls);
  }
}

// The calls of each day as a trends reading counts them.
struct CallsByDay : trends::DaySink {
  std::map<long long, int> calls;
  void Begin(long long) override { calls.clear(); }
  void Day(const trends::DayTally& day) override {
    for (const int n : day.calls_by_hour) calls[DayNumber(day.date)] += n;
  }
};

// A log rewritten while the trends reading is in the middle of it, past its first block, is seen
// rewritten, and the reading is made again: it counts what a reading of the log as it stands
// after the rewrite counts.
TEST(ReadBesideARewrite, ALogRewrittenWhileTheTrendsReadingIsInItIsReadAgain) {
  const std::string sep(40, '-');
  std::string earlier;  // some 100 KB of calls of the old day
  while (earlier.size() < 100000) {
    earlier += Crlf({sep, "08:00 EARLIER CALLER [5] - NOWHERE on 3/10/97", "08:10 Signed off"});
  }
  const struct {
    const char* what;
    std::function<void(const std::string& dir)> rewrite;
  } cases[] = {
      {"a trim (shorter)",
       [](const std::string& dir) {
         RewriteOptions options;
         options.lock_wait = milliseconds(200);  // the reading holds no lock of the log
         EXPECT_EQ(TrimOneLog({dir + "/ACTIVITY.1", dir + "/" + kActivityJournalName, "3/18/97"},
                              options),
                   host::IoError::None);
       }},
      {"a save that puts calls first (longer)",
       [&](const std::string& dir) {
         LiveRewrite save;
         save.path = dir + "/ACTIVITY.1";
         save.expected = BigLog();
         save.replacement = earlier + BigLog();
         save.lock_wait = milliseconds(200);
         EXPECT_EQ(RewriteLive(save), LiveRewriteResult::Saved);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    nvtest::TempDir dir;
    WriteFile(dir.File("ACTIVITY.1"), BigLog());
    WriteFile(dir.File(kLogListName), Crlf({"ACTIVITY.1"}));
    Settings settings;
    settings.log_path = dir.path;
    bool rewritten = false;
    CallsByDay beside;
    const trends::DayScan scan = trends::ScanAllDays(
        settings, {1997, 3, 20}, beside, [&](const std::string&, size_t, size_t, double) {
          if (!std::exchange(rewritten, true)) c.rewrite(dir.path);
        });
    EXPECT_TRUE(rewritten);
    EXPECT_NE(nvtest::ReadFile(dir.File("ACTIVITY.1")), BigLog());
    EXPECT_TRUE(scan.problems.empty());
    CallsByDay after;
    trends::ScanAllDays(settings, {1997, 3, 20}, after);
    EXPECT_EQ(beside.calls, after.calls);
    EXPECT_EQ(beside.calls[DayNumber({1997, 3, 20})], kBigDaysCalls);
  }
}

// A marks file damaged for good (a record's bit flipped, a record cut short, something else in
// its place) leaves every mark unknown at the opening and at every look. That tells nothing of
// a rewrite, so it voids no reading: the batch run counts every log, as it does beside no marks.
TEST(ReadBesideARewrite, AMarksFileDamagedForGoodVoidsNoReading) {
  const struct {
    const char* what;
    std::function<void(const std::string& marks)> damage;
  } cases[] = {
      {"a bit flipped in another log's record",
       [](const std::string& marks) {
         std::string bytes = nvtest::ReadFile(marks);
         bytes[140] ^= 1;
         WriteFile(marks, bytes);
       }},
      {"a record cut short",
       [](const std::string& marks) { WriteFile(marks, nvtest::ReadFile(marks).substr(0, 200)); }},
      {"a directory in its place",
       [](const std::string& marks) {
         std::remove(marks.c_str());
         std::filesystem::create_directory(marks);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BoardLogs logs({milliseconds(50), milliseconds(5000)});
    for (int n : {1, 2}) ASSERT_EQ(MarkRewrite(logs.Log(n)), host::IoError::None);
    c.damage(logs.dir.File(kRewriteMarksName));
    ASSERT_FALSE(ReadRewriteMark(logs.Log(1)).known);
    std::string errors;
    EXPECT_EQ(logs.Batch(errors), kExitOk);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(logs.program.totals.calls, 2 * kTodaysCalls);
  }
}

// What a reading without the lock takes for a rewrite: a journal that concerns its log, its
// rewrite mark changed, or a log shorter than it was; a node's append, or another log's rewrite,
// is none.
TEST(LogWatch, SeesARewriteOfItsLogOnly) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<nvtest::HeldRewrite>(BoardLogs&)> change;
    bool rewritten;
  } cases[] = {
      {"nothing", [](BoardLogs&) { return nullptr; }, false},
      {"a node's append",
       [](BoardLogs& logs) {
         nvtest::AppendAsTheBbs(logs.Log(1), "11:00 APPENDED");
         return nullptr;
       },
       false},
      {"a trim of another log",
       [](BoardLogs& logs) { return HoldHalfway(Rewrites()[0], logs, 2, milliseconds(200)); },
       false},
      {"its trim under way",
       [](BoardLogs& logs) { return HoldHalfway(Rewrites()[0], logs, 1, milliseconds(200)); },
       true},
      {"its save under way",
       [](BoardLogs& logs) { return HoldHalfway(Rewrites()[1], logs, 1, milliseconds(200)); },
       true},
      {"its trim ended",
       [](BoardLogs& logs) {
         Rewrites()[0].run(logs, 1);
         return nullptr;
       },
       true},
      // As long as it was, and the bytes before the point read to as they were: its mark tells.
      {"its save ended",
       [](BoardLogs& logs) {
         Rewrites()[1].run(logs, 1);
         return nullptr;
       },
       true},
      {"a save of another log ended",
       [](BoardLogs& logs) {
         Rewrites()[1].run(logs, 2);
         return nullptr;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoardLogs logs({});
    host::File file;
    const LogOpening opening = OpenLogToRead(logs.dir.path, logs.Log(1), file);
    ASSERT_TRUE(opening.Readable());
    EXPECT_TRUE(file.locked);
    const LogWatch watch(logs.dir.path, logs.Log(1), file, opening.size);
    EXPECT_FALSE(file.locked);
    const auto held = c.change(logs);
    bool seen = false;
    try {
      watch.Check();
    } catch (const LogRewritten& rewritten) {
      seen = true;
      EXPECT_EQ(rewritten.path, logs.Log(1));
    }
    EXPECT_EQ(seen, c.rewritten);
  }
}

}  // namespace
}  // namespace nv
