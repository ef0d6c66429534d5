// The trimmer killed at random points: every log must be whole each time, either as it was or
// trimmed, never missing, short or mixed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <random>
#include <thread>

#include "maintenance/trim_logs.h"
#include "support/temp_dir.h"

namespace nv {
namespace {

using nvtest::ReadFile;
using nvtest::WriteFile;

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

TEST(TrimCrash, AKilledTrimLeavesEveryLogWhole) {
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
  };
  // Runs the trim in a child, killed after `delay` unless it ends first; without a delay it
  // runs to its end. Gives how long the child ran.
  const auto trim_in_child = [&](std::optional<std::chrono::microseconds> delay) {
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
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start);
  };

  // How long a whole trim takes here, so that the kills land all over it.
  prepare();
  const auto whole = trim_in_child(std::nullopt);
  // (Logs this large are compared as a whole: a listing of their differences would not fit.)
  ASSERT_TRUE(ReadFile(dir.File("ACTIVITY.1")) == trimmed1);
  ASSERT_TRUE(ReadFile(dir.File("ACTIVITY.2")) == trimmed2);
  ASSERT_TRUE(ReadFile(dir.File("WILDCAT.LOG")) == trimmed_server);

  std::mt19937 random(7);
  int untouched = 0, complete = 0;
  for (int round = 0; round < 50; ++round) {
    prepare();
    trim_in_child(std::chrono::microseconds(random() % (whole.count() * 5 / 4 + 1)));
    const std::string got1 = ReadFile(dir.File("ACTIVITY.1"));
    const std::string got2 = ReadFile(dir.File("ACTIVITY.2"));
    const std::string got_server = ReadFile(dir.File("WILDCAT.LOG"));
    ASSERT_TRUE(got1 == log1 || got1 == trimmed1) << "round " << round << ": " << got1.size();
    ASSERT_TRUE(got2 == log2 || got2 == trimmed2) << "round " << round << ": " << got2.size();
    ASSERT_TRUE(got_server == server || got_server == trimmed_server) << "round " << round;
    // in list order: a later log is never trimmed before an earlier one
    ASSERT_FALSE(got1 == log1 && got2 == trimmed2) << "round " << round;
    ASSERT_FALSE(got2 == log2 && got_server == trimmed_server) << "round " << round;
    untouched += got1 == log1;
    complete += got_server == trimmed_server;
  }
  // The kills fell before the first replace and after the last one, and so between them too.
  EXPECT_GT(untouched, 0);
  EXPECT_GT(complete, 0);
}

}  // namespace
}  // namespace nv
