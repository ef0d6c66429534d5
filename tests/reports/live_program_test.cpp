// nvtally-live as a service manager runs it: a process of its own beside a BBS whose nodes append
// under the lock, stopped by SIGTERM, and the statuses of a start that cannot follow.
#include "reports/live_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "core/failure_text.h"
#include "core/follow.h"
#include "core/startup.h"
#include "core/today_key.h"
#include "core/work_files.h"
#include "support/temp_dir.h"

extern char** environ;

namespace nv {
namespace {

using nvtest::Crlf;
using nvtest::ReadFile;

const std::string kSep(40, '-');

struct Board {
  nvtest::TempDir dir;
  Board() {
    nvtest::WriteFile(dir.File(kConfigFileName),
                      Crlf({"The Live BBS", "Sy Sop", "SomeWhere, USA", dir.path,
                            dir.File("NVTALLY.BBS"), dir.File("NVTALLY.HTM"), "7"}));
    nvtest::WriteFile(dir.File(kLogListName), Crlf({"ACTIVITY.1", "ACTIVITY.2"}));
    nvtest::WriteFile(dir.File("ACTIVITY.1"), Crlf({kSep}));
    nvtest::WriteFile(dir.File("ACTIVITY.2"), Crlf({kSep}));
  }
  // The program with NVTALLY_DIR naming the board, its output and errors into files.
  pid_t Start(const std::vector<std::string>& args, const std::string& out = "out.txt",
              const char* program = NVTALLY_LIVE_BINARY) const {
    std::vector<std::string> env{"NVTALLY_DIR=" + dir.path};
    for (char** e = environ; *e; ++e) {
      if (std::string(*e).rfind("NVTALLY_DIR=", 0) != 0) env.push_back(*e);
    }
    std::vector<char*> envp, argv{const_cast<char*>(program)};
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> a = args;
    for (std::string& arg : a) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, dir.File(out).c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, dir.File("err-" + out).c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, program, &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }
  int Run(const std::vector<std::string>& args, const std::string& out = "run.txt") const {
    int status = -1;
    waitpid(Start(args, out), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

bool WaitFor(const std::function<bool()>& done, std::chrono::seconds longest) {
  const auto until = std::chrono::steady_clock::now() + longest;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Callers appended by nodes that lock the log reach the bulletin within the wait, and a reader
// that reads it over and over meanwhile only ever finds a whole bulletin, also while batch runs
// replace the same bulletins.
TEST(LiveProgram, FollowsTheNodesAndEveryReadIsAWholeBulletin) {
  Board board;
  const pid_t live = board.Start({"--verbose"});
  const std::string bulletin = board.dir.File("NVTALLY.BBS");
  ASSERT_TRUE(WaitFor([&] { return nvtest::FileExists(bulletin); }, std::chrono::seconds(10)));

  std::atomic<bool> done{false};
  int reads = 0, partial = 0;
  std::thread reader([&] {
    while (!done) {
      const std::string text = ReadFile(bulletin);
      ++reads;
      if (!text.starts_with("@CLS@\r\n") || !text.ends_with("@PAUSE@\r\n")) ++partial;
    }
  });
  host::SetClock(nullptr);  // the program's day is the system's, whatever a test fixed before
  const std::string today = MakeDateKey(host::Today());
  std::vector<pid_t> batches;
  for (int i = 1; i <= 12; ++i) {
    if (i % 4 == 0) {
      batches.push_back(
          board.Start({"OUTPUT"}, "batch" + std::to_string(i) + ".txt", NVTALLY_BINARY));
    }
    const std::string log = board.dir.File("ACTIVITY." + std::to_string(1 + i % 2));
    nvtest::AppendAsTheBbs(
        log, Crlf({"10:00 CALLER NUMBER" + std::to_string(i) + " [1] - DALLAS on " + today}));
    nvtest::AppendAsTheBbs(log, Crlf({"10:09 Signed off", kSep}));
    std::this_thread::sleep_for(std::chrono::milliseconds(i % 3 == 0 ? 400 : 30));
  }
  const bool seen =
      WaitFor([&] { return ReadFile(bulletin).find("CALLER NUMBER12") != std::string::npos; },
              std::chrono::seconds(10));
  for (const pid_t batch : batches) {
    int status = -1;
    waitpid(batch, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kExitOk);
  }
  done = true;
  reader.join();
  EXPECT_TRUE(seen) << ReadFile(bulletin) << ReadFile(board.dir.File("err-out.txt"));
  EXPECT_EQ(partial, 0) << "of " << reads << " reads";
  EXPECT_NE(ReadFile(board.dir.File("NVTALLY.HTM")).find("CALLER NUMBER12"), std::string::npos);

  // One per directory: a second start names the first and ends.
  EXPECT_EQ(board.Run({}), kExitRunLockHeld);
  EXPECT_NE(ReadFile(board.dir.File("err-run.txt"))
                .find("another nvtally-live (process " + std::to_string(live) + " for"),
            std::string::npos);

  kill(live, SIGTERM);
  int status = -1;
  ASSERT_EQ(waitpid(live, &status, 0), live);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kExitOk);
  EXPECT_NE(ReadFile(board.dir.File("out.txt")).find("nvtally-live: wrote the ANSI bulletin"),
            std::string::npos);
}

// A trouble is said once, however many looks meet it, and once more when it ends.
TEST(LiveProgram, ATroubleIsSaidOnceAndItsEndOnce) {
  Board board;
  std::filesystem::remove(board.dir.File(kLogListName));
  const pid_t live = board.Start({});
  const std::string err = board.dir.File("err-out.txt");
  const std::string list = "the log list " + QuotedPath(LogDir(board.dir.path).LogList());
  const std::string said = "nvtally-live: cannot read " + list + ": file not found\n";
  ASSERT_TRUE(WaitFor([&] { return ReadFile(err) == said; }, std::chrono::seconds(10)));
  std::this_thread::sleep_for(std::chrono::milliseconds(2 * kFollowPollMs));  // more looks
  EXPECT_EQ(ReadFile(err), said);
  EXPECT_FALSE(nvtest::FileExists(board.dir.File("NVTALLY.BBS")));

  nvtest::WriteFile(board.dir.File(kLogListName), Crlf({"ACTIVITY.1"}));
  EXPECT_TRUE(WaitFor([&] { return nvtest::FileExists(board.dir.File("NVTALLY.BBS")); },
                      std::chrono::seconds(10)));
  std::this_thread::sleep_for(std::chrono::milliseconds(2 * kFollowPollMs));
  EXPECT_EQ(ReadFile(err),
            said + "nvtally-live: no longer: cannot read " + list + ": file not found\n");
  kill(live, SIGTERM);
  int status = -1;
  ASSERT_EQ(waitpid(live, &status, 0), live);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kExitOk);
}

// A start that cannot follow ends at once, with the batch run's status where it has one.
TEST(LiveProgram, StartsThatCannotFollowEndWithTheirStatus) {
  const struct {
    const char* what;
    std::vector<std::string> args;
    const char* remove;  // a file of the board taken away first, or nullptr
    int status;
  } cases[] = {
      {"once", {"--once"}, nullptr, kExitOk},
      {"once without a log list", {"--once"}, kLogListName, kExitNoLogList},
      {"once with a log gone", {"--once", "-v"}, "ACTIVITY.2", kExitSomeLogsUnread},
      {"no NVTALLY.INI", {}, kConfigFileName, kExitNoConfiguration},
      {"a bad option", {"--twice"}, nullptr, kLiveUsage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Board board;
    if (c.remove) std::filesystem::remove(board.dir.File(c.remove));
    EXPECT_EQ(board.Run(c.args), c.status);
  }
}

}  // namespace
}  // namespace nv
