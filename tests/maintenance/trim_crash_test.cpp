// Rewrites killed at every call that changes a file, and trims killed at random moments, with
// the BBS appending meanwhile; then a start. Every log must be its new content or its old one,
// plus every line appended, once and in order: never a line lost, doubled or damaged.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <random>
#include <thread>

#include "core/startup.h"
#include "core/work_files.h"
#include "maintenance/finish_rewrites.h"
#include "maintenance/rewrite_engine.h"
#include "maintenance/trim_logs.h"
#include "maintenance/trim_one_log.h"
#include "support/fault_seam.h"
#include "support/killed_at_call.h"
#include "support/start_up_steps.h"
#include "support/temp_dir.h"

namespace nv {
namespace {

using nvtest::ReadFile;
using nvtest::WriteFile;

using nvtest::RunKilledAt;

using nvtest::AppendAsTheBbs;

std::string Lines(const std::string& first, int count, const char* end) {
  std::string lines = first;
  for (int i = 0; i < count; ++i) lines += "10:00 NODE 1 CALLER " + std::to_string(i) + end;
  return lines;
}

TEST(RewriteCrash, AKillAtAnyCallIsFinishedByTheNextStart) {
  nvtest::TempDir dir;
  const std::string log = dir.File("ACTIVITY.1");
  const std::string journal = dir.File(kActivityJournalName);
  RewriteOptions small;
  small.chunk = 4096;
  // Steps far below the journal's records and the new bytes, so plans larger than every buffer
  // of the engine stay quick to kill at each call.
  RewriteOptions tiny_steps;
  tiny_steps.chunk = 256 << 10;
  RewriteOptions few_steps;
  few_steps.chunk = 8 << 20;
  // The new bytes `prefix` after the file's first `output_start` bytes, in place of its bytes up
  // to `input_start`.
  const auto splice = [&](uint64_t input_start, uint64_t output_start, std::string prefix,
                          const RewriteOptions& options) {
    // Each job is killed at some call; what the next start makes of it is what is checked, so
    // the jobs' own results are dropped.
    return [&, input_start, output_start, prefix] {
      host::File file;
      host::Ignore(host::Open(log, host::OpenMode::Update, file));
      host::Ignore(host::LockWholeWaiting(file));
      RewritePlan plan{RewriteKind::Splice, "ACTIVITY.1", 0, input_start, output_start, prefix};
      host::Ignore(host::Size(file, plan.size));
      Rewrite(file, journal, plan, options);
    };
  };
  const std::string big_log = Lines("", 60000, "\r\n");  // about 2 MB
  const struct {
    const char* what;
    std::string old_content;
    std::function<void()> job;
  } cases[] = {
      {"trim dropping a part",
       Lines("3/12/97 x\r\n", 900, "\r\n") + Lines("3/13/97 y\r\n", 2000, "\r\n"),
       [&] {
         host::Ignore(TrimOneLog({log, journal, "3/13/97"}, small));
       }},
      // A log written with LF alone, cut little: the kept part outgrows the log.
      {"trim growing the log", Lines("3/12/97 x\n3/13/97 y\n", 3000, "\n") + "  \n",
       [&] {
         host::Ignore(TrimOneLog({log, journal, "3/13/97"}, small));
       }},
      {"splice growing the file", Lines("", 1000, "\r\n"),
       splice(100, 0, std::string(20000, 'n'), small)},
      // The editor's save of a change near the end: the start is the file's own already.
      {"splice after a kept start", Lines("", 1000, "\r\n"),
       splice(20000, 19990, std::string(50, 'e'), small)},
      {"splice of a few bytes", Lines("", 1000, "\r\n"), splice(30, 27, "abc", small)},
      // New bytes beyond a journal record and many steps, growing and shrinking the file.
      {"splice of more than every buffer, growing", big_log,
       splice(big_log.size() - 10, 100, std::string(big_log.size() + (1 << 20), 'g'), tiny_steps)},
      // The editor's save that failed before: 20 MB of new text.
      {"splice of 20 MB", big_log,
       splice(big_log.size() - 10, 100, std::string(20 << 20, 't'), few_steps)},
      {"splice of more than every buffer, shrinking", big_log,
       splice(big_log.size(), 10, std::string(big_log.size() * 3 / 4, 's'), tiny_steps)},
  };
  for (const auto& c : cases) {
    WriteFile(log, c.old_content);
    ASSERT_FALSE(RunKilledAt(0, c.job)) << c.what;
    const std::string new_content = ReadFile(log);
    ASSERT_NE(new_content, c.old_content) << c.what;
    int finished = 0, untouched = 0;
    for (long call = 1;; ++call) {
      WriteFile(log, c.old_content);
      const bool killed = RunKilledAt(call, c.job);
      const std::string first = "10:30 appended after the kill " + std::to_string(call) + "\r\n";
      AppendAsTheBbs(log, first);
      // Every few kills, the start that finishes the journal is killed too, and the BBS
      // appends once more before the next one.
      std::string appended = first;
      if (call % 3 == 0) {
        const long again = call / 3 % 9 + 1;
        RunKilledAt(again, [&] { host::Ignore(FinishRewrite(journal, small)); });
        appended += "10:31 appended after the second kill\r\n";
        AppendAsTheBbs(log, "10:31 appended after the second kill\r\n");
      }
      FinishRewrites(dir.path);
      const std::string got = ReadFile(log);
      // (compared whole: a listing of the differences of megabytes would not fit)
      ASSERT_TRUE(got == new_content + appended || got == c.old_content + appended)
          << c.what << ", killed at call " << call << ": " << got.size() << " bytes, not "
          << (new_content + appended).size() << " or " << (c.old_content + appended).size()
          << "; first difference at "
          << std::mismatch(got.begin(), got.end(), (new_content + appended).begin(),
                           (new_content + appended).end())
                     .first -
                 got.begin();
      ASSERT_FALSE(nvtest::FileExists(journal)) << c.what << " " << call;
      ASSERT_FALSE(nvtest::FileExists(JournalDraftPath(journal))) << c.what << " " << call;
      finished += got == new_content + appended;
      untouched += got == c.old_content + appended;
      if (!killed) break;
    }
    EXPECT_GT(finished, 1) << c.what;
    EXPECT_GT(untouched, 0) << c.what;
  }
}

// A log of about `size` bytes: a day before the cutoff day, then the cutoff day and later days.
std::pair<std::string, std::string> LogAndTrimmed(size_t size, int node) {
  std::string old_part, kept;
  for (int i = 0; old_part.size() < size / 8; ++i) {
    old_part += "09:00 NODE " + std::to_string(node) + " CALLER " + std::to_string(i) +
                " [3] - OLDTOWN on 3/12/97\r\n";
  }
  for (int i = 0; kept.size() < size; ++i) {
    kept += "10:00 NODE " + std::to_string(node) + " CALLER " + std::to_string(i) +
            " [3] - TOWN on " + (i < 1000 ? "3/13/97" : "3/20/97") + "\r\n";
  }
  return {old_part + kept, kept};
}

TEST(TrimCrash, AKilledTrimWithTheBbsWritingLosesNothing) {
  nvtest::TempDir dir;
  const auto [log1, trimmed1] = LogAndTrimmed(3 << 20, 1);
  const auto [log2, trimmed2] = LogAndTrimmed(3 << 20, 2);
  const auto [server, trimmed_server] = LogAndTrimmed(1 << 20, 0);
  const auto prepare = [&] {
    WriteFile(dir.File("ACTIVITY.1"), log1);
    WriteFile(dir.File("ACTIVITY.2"), log2);
    WriteFile(dir.File("WILDCAT.LOG"), server);
    WriteFile(dir.File("NVTALLY.ACT"), "ACTIVITY.1\r\nACTIVITY.2\r\n");
    WriteFile(dir.File("NVTALLY.DAT"), "3/19/97\r\n");
    WriteFile(dir.File("NVTALLY.INI"), "BBS\r\nSYSOP\r\nALL\r\n" + dir.path + "\r\n7\r\n\r\n\r\n");
  };
  // Runs the trim in a child, killed after `delay` unless it ends first, while node 1 appends a
  // line about every millisecond from a process of its own (a fork of a process with threads
  // could inherit a lock that some thread held). Gives how long the child ran and what node 1
  // appended.
  const auto trim_in_child = [&](std::optional<std::chrono::microseconds> delay) {
    int stop[2], count[2];
    EXPECT_EQ(pipe(stop), 0);
    EXPECT_EQ(pipe(count), 0);
    const pid_t node = fork();
    if (node == 0) {
      close(stop[1]);
      fcntl(stop[0], F_SETFL, O_NONBLOCK);
      int lines = 0;
      for (char c; read(stop[0], &c, 1) != 0; ++lines) {
        AppendAsTheBbs(dir.File("ACTIVITY.1"),
                       "11:00 NODE 1 LINE " + std::to_string(lines) + "\r\n");
        std::this_thread::sleep_for(std::chrono::microseconds(700));
      }
      [[maybe_unused]] const ssize_t sent = write(count[1], &lines, sizeof lines);
      _exit(0);
    }
    close(stop[0]);
    close(count[1]);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
      Program program;
      nvtest::PrepareProgram(program, dir.path, {1997, 3, 20}, nullptr);
      program.settings.trim_days = "7";
      TrimLogs(program, {});
      _exit(0);
    }
    if (delay) {
      std::this_thread::sleep_for(*delay);
      kill(child, SIGKILL);
    }
    waitpid(child, nullptr, 0);
    const auto ran = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    close(stop[1]);
    int lines = 0;
    EXPECT_EQ(read(count[0], &lines, sizeof lines), static_cast<ssize_t>(sizeof lines));
    close(count[0]);
    waitpid(node, nullptr, 0);
    std::string appended;
    for (int i = 0; i < lines; ++i) appended += "11:00 NODE 1 LINE " + std::to_string(i) + "\r\n";
    return std::pair(ran, appended);
  };
  // The next start, a batch run: it finishes the journals before it reads a log.
  const auto start_up = [&] {
    Program program;
    nvtest::PrepareProgram(program, dir.path, {1997, 3, 20}, nullptr);
    program.argument_text = "OUTPUT";
    nvtest::TestStartUpSteps steps;
    steps.finish_rewrites = true;
    RunStartUp(program, steps);
  };

  // How long a whole trim takes here, so that the kills land all over it.
  prepare();
  const auto [whole, appended_whole] = trim_in_child(std::nullopt);
  // (Logs this large are compared as a whole: a listing of their differences would not fit.)
  ASSERT_TRUE(ReadFile(dir.File("ACTIVITY.1")) == trimmed1 + appended_whole);
  ASSERT_TRUE(ReadFile(dir.File("ACTIVITY.2")) == trimmed2);
  ASSERT_TRUE(ReadFile(dir.File("WILDCAT.LOG")) == trimmed_server);

  std::mt19937 random(7);
  int untouched = 0, complete = 0;
  for (int round = 0; round < 40; ++round) {
    prepare();
    const auto [ran, appended] =
        trim_in_child(std::chrono::microseconds(random() % (whole.count() * 5 / 4 + 1)));
    start_up();
    const std::string got1 = ReadFile(dir.File("ACTIVITY.1"));
    const std::string got2 = ReadFile(dir.File("ACTIVITY.2"));
    const std::string got_server = ReadFile(dir.File("WILDCAT.LOG"));
    ASSERT_TRUE(got1 == log1 + appended || got1 == trimmed1 + appended)
        << "round " << round << ": " << got1.size();
    ASSERT_TRUE(got2 == log2 || got2 == trimmed2) << "round " << round << ": " << got2.size();
    ASSERT_TRUE(got_server == server || got_server == trimmed_server) << "round " << round;
    // in list order: a later log is never trimmed before an earlier one
    ASSERT_FALSE(got1 == log1 + appended && got2 == trimmed2) << "round " << round;
    ASSERT_FALSE(got2 == log2 && got_server == trimmed_server) << "round " << round;
    // A kill once the first log's rewrite has begun leaves it to the start to finish.
    untouched += got2 == log2;
    complete += got_server == trimmed_server;
  }
  // The kills fell before the second log's rewrite and after the last one, and so between too.
  EXPECT_GT(untouched, 0);
  EXPECT_GT(complete, 0);
}

}  // namespace
}  // namespace nv
