/*
 * Gives each test a directory of its own, plain file access, scripted message answers and a
 * Program set to a chosen day. PrepareProgram ties these together: it fixes the host's clock
 * first, then points the Program's directories and log path at the one directory.
 */
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "core/today_key.h"

namespace nvtest {

TempDir::TempDir() {
  // create_directory makes a new directory or says that the name is taken.
  std::random_device random;
  for (;;) {
    const auto candidate =
        std::filesystem::temp_directory_path() / ("nvtally-" + std::to_string(random()));
    // False means the name was already there, so another number is tried and no two tests share a
    // directory.
    if (std::filesystem::create_directory(candidate)) {
      path = candidate.string();
      return;
    }
  }
}

TempDir::~TempDir() {
  // Taking the error code keeps a failed removal from throwing out of a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // A failed ASSERT returns from this function only; the calling test runs on, marked as failed.
  ASSERT_TRUE(out.good()) << path;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

void AppendAsTheBbs(const std::string& path, const std::string& line) {
  host::File log;
  ASSERT_EQ(host::Open(path, host::OpenMode::Append, log), host::IoError::None);
  ASSERT_EQ(host::LockWholeWaiting(log), host::IoError::None);
  ASSERT_EQ(host::Write(log, line.data(), line.size()), host::IoError::None);
}

std::string Crlf(const std::vector<std::string>& lines) {
  std::string text;
  // "A" and "B" give "A\r\nB\r\n"; no lines give an empty text.
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

nv::Answer ScriptedMessages::Show(const std::string& text, const std::string& title, nv::Icon icon,
                                  nv::Buttons buttons) {
  shown.push_back({text, title, icon, buttons});
  // Answers are used up from the front: with one scripted, the first box gets it and the second
  // gets its default.
  if (!answers.empty()) {
    const nv::Answer a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
  return nv::DefaultAnswer(buttons);
}

namespace {
// The day the host's clock reports, shared by the whole test program until the next FixClock.
host::Date g_fixed;
host::Date FixedDay() { return g_fixed; }
}  // namespace

void FixClock(const host::Date& date) {
  g_fixed = date;
  host::SetClock(&FixedDay);
}

void PrepareProgram(nv::Program& program, const std::string& dir, const host::Date& date,
                    nv::Messages* messages) {
  FixClock(date);
  program.program_dir = dir;
  program.install_dir = dir;
  program.settings.log_path = dir;
  program.today = date;
  program.today_key = nv::MakeDateKey(date);
  program.messages = messages;
}

}  // namespace nvtest
