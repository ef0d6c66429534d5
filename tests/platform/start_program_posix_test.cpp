// A program started with arguments gets each as it stands: blanks, quotes, ";" and "$(...)" reach
// it untouched, since no shell is in between. A batch file's command is waited for only when
// asked, and then no longer than asked.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/host.h"
#include "support/batch_interpreter_posix.h"
#include "support/temp_dir.h"

namespace {

using nvtest::FileExists;

// The started program is not waited for, so its work shows some time later.
bool AppearsSoon(const std::string& path) {
  for (int i = 0; i < 1000 && !FileExists(path); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return FileExists(path);
}

TEST(StartProgram, EachArgumentArrivesAsItStands) {
  nvtest::TempDir dir;
  const std::vector<std::string> names = {"a b; touch x", "$(touch y)", "'q\"", "tail\\"};
  std::vector<std::string> arguments;
  for (const std::string& name : names) arguments.push_back(dir.File(name));
  ASSERT_EQ(host::StartProgram("/usr/bin/touch", arguments), host::IoError::None);
  for (const std::string& argument : arguments) EXPECT_TRUE(AppearsSoon(argument)) << argument;
  EXPECT_FALSE(FileExists(dir.File("x")));
  EXPECT_FALSE(FileExists("y"));
}

TEST(StartProgram, AProgramThatCannotStartIsToldAtOnce) {
  nvtest::TempDir dir;
  nvtest::WriteFile(dir.File("plain"), "not a program\n");
  EXPECT_EQ(host::StartProgram(dir.File("missing"), {}), host::IoError::FileNotFound);
  EXPECT_EQ(host::StartProgram(dir.File("plain"), {}), host::IoError::PermissionDenied);
  EXPECT_EQ(host::StartProgram(dir.File("none/missing"), {}), host::IoError::PathNotFound);
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct BatchFileWait : ::testing::Test {
  nvtest::TempDir dir;
  std::string interpreter = dir.File("interpreter");
  std::string batch = dir.File("CHECK.BAT");
  void SetUp() override { nvtest::WriteFile(batch, "DIR\r\n"); }
};

// A command that takes a second is waited for when asked, and not otherwise.
TEST_F(BatchFileWait, ASlowCommandIsWaitedForOnlyWhenAsked) {
  const nvtest::BatchInterpreter slow(interpreter, "sleep 1; echo listed > \"$1.out\"");
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(host::StartBatchFileAndWait(batch, std::chrono::seconds(20)), host::IoError::None);
  EXPECT_GE(SecondsSince(start), 1.0);
  EXPECT_EQ(nvtest::ReadFile(batch + ".out"), "listed\n");

  std::filesystem::remove(batch + ".out");
  start = std::chrono::steady_clock::now();
  ASSERT_EQ(host::StartBatchFile(batch), host::IoError::None);
  EXPECT_FALSE(FileExists(batch + ".out"));
  EXPECT_LT(SecondsSince(start), 1.0);
  EXPECT_TRUE(AppearsSoon(batch + ".out"));
}

// A command that never ends is waited for as long as asked, then left to itself.
TEST_F(BatchFileWait, ACommandThatHangsIsWaitedForOnlyTheTimeGiven) {
  const std::string pid_file = dir.File("pid");
  const nvtest::BatchInterpreter hanging(interpreter, nvtest::HangingCommand(pid_file));
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(host::StartBatchFileAndWait(batch, std::chrono::milliseconds(500)),
            host::IoError::None);
  const double waited = SecondsSince(start);
  EXPECT_GE(waited, 0.5);
  EXPECT_LT(waited, 5.0);
  ASSERT_TRUE(AppearsSoon(pid_file));
  EXPECT_TRUE(nvtest::EndHangingCommand(pid_file));  // it was still running
}

// An interpreter that cannot be started is told at once, waited for or not.
TEST_F(BatchFileWait, AnInterpreterThatCannotStartIsTold) {
  const nvtest::BatchInterpreter missing(interpreter, "");
  std::filesystem::remove(interpreter);
  EXPECT_NE(host::StartBatchFileAndWait(batch, std::chrono::seconds(20)), host::IoError::None);
  EXPECT_NE(host::StartBatchFile(batch), host::IoError::None);
}

}  // namespace
