// A program started with arguments gets each as it stands: blanks, quotes, ";" and "$(...)" reach
// it untouched, since no shell is in between.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/host.h"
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

}  // namespace
