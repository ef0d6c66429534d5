// The Win32 host: error kinds, positional access, the replacing move, locks held by this and by
// another process, the command line as Windows hands it over, CHECK.BAT through cmd.exe, and a
// program started with arguments.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/host.h"
#include "support/child_process_win32.h"
#include "support/temp_dir.h"

namespace host {
namespace {

using nvtest::Child;
using nvtest::HeldElsewhere;
using nvtest::Probe;
using nvtest::ReadFile;
using nvtest::WriteFile;

// A read of bytes that another handle holds locked: refused as PermissionDenied with nothing read,
// or, under Wine, the whole line.
void ExpectLockedRead(File& file) {
  char buffer[32];
  size_t got = 0;
  const IoError err = Read(file, buffer, sizeof buffer, got);
  if (err == IoError::None) {
    EXPECT_EQ(std::string(buffer, got), "10:00 line\r\n");
  } else {
    EXPECT_EQ(err, IoError::PermissionDenied);
    EXPECT_EQ(got, 0u);
  }
}

TEST(HostWin32, ErrorKinds) {
  nvtest::TempDir dir;
  std::filesystem::create_directory(dir.File("SUB"));
  const struct {
    std::string path;
    IoError kind;
  } cases[] = {
      {JoinPath(dir.path, "MISSING.LOG"), IoError::FileNotFound},
      {JoinPath(dir.path, "NODIR\\MISSING.LOG"), IoError::PathNotFound},
      {JoinPath(dir.path, "SUB"), IoError::PermissionDenied},  // a directory is no file
      {JoinPath(dir.path, "A<B>.LOG"), IoError::BadFileName},
      {"", IoError::BadFileName},
      {JoinPath(dir.path, std::string("SUB\0X", 5)), IoError::BadFileName},
  };
  for (const auto& c : cases) {
    File file;
    EXPECT_EQ(Open(c.path, OpenMode::Read, file), c.kind) << c.path;
    EXPECT_FALSE(file.IsOpen());
  }
  EXPECT_EQ(Remove(JoinPath(dir.path, "MISSING.LOG")), IoError::FileNotFound);
  EXPECT_EQ(Replace(JoinPath(dir.path, "NODIR\\A"), JoinPath(dir.path, "B")),
            IoError::PathNotFound);
}

TEST(HostWin32, BothSeparatorsNameTheSameFile) {
  nvtest::TempDir dir;
  WriteFile(dir.File("ACTIVITY.1"), "x");
  EXPECT_TRUE(Exists(dir.path + "/ACTIVITY.1"));
  EXPECT_TRUE(Exists(JoinPath(dir.path, "ACTIVITY.1")));
  EXPECT_TRUE(Exists(JoinPath(dir.path, "activity.1")));
  EXPECT_FALSE(Exists(dir.path));
}

TEST(HostWin32, PositionalAccessLeavesTheSequentialPlace) {
  nvtest::TempDir dir;
  const std::string path = JoinPath(dir.path, "NVUSERS.DAT");
  File file;
  ASSERT_EQ(Open(path, OpenMode::ReadWrite, file), IoError::None);
  ASSERT_EQ(Write(file, "abcdef", 6), IoError::None);
  ASSERT_EQ(Open(path, OpenMode::ReadWrite, file), IoError::None);  // at the start again
  char buffer[8] = {};
  size_t got = 0;
  ASSERT_EQ(Read(file, buffer, 2, got), IoError::None);
  EXPECT_EQ(std::string(buffer, got), "ab");
  ASSERT_EQ(ReadAt(file, 4, buffer, 8, got), IoError::None);
  EXPECT_EQ(std::string(buffer, got), "ef");  // short at the end, no error
  ASSERT_EQ(WriteAt(file, 8, "XY", 2), IoError::None);
  ASSERT_EQ(Read(file, buffer, 2, got), IoError::None);
  EXPECT_EQ(std::string(buffer, got), "cd");
  uint64_t size = 0;
  ASSERT_EQ(Size(file, size), IoError::None);
  EXPECT_EQ(size, 10u);
  ASSERT_EQ(Flush(file), IoError::None);
  Close(file);
  EXPECT_EQ(ReadFile(dir.File("NVUSERS.DAT")), std::string("abcdef\0\0XY", 10));

  File reading;
  ASSERT_EQ(Open(path, OpenMode::Read, reading), IoError::None);
  EXPECT_EQ(Flush(reading), IoError::None);
  EXPECT_NE(Write(reading, "z", 1), IoError::None);
}

TEST(HostWin32, AppendWritesAtTheEndWhateverOthersWrote) {
  nvtest::TempDir dir;
  const std::string path = JoinPath(dir.path, "ACTIVITY.1");
  File append, other;
  ASSERT_EQ(Open(path, OpenMode::Append, append), IoError::None);
  ASSERT_EQ(Write(append, "one\r\n", 5), IoError::None);
  ASSERT_EQ(Open(path, OpenMode::ReadWrite, other), IoError::None);
  ASSERT_EQ(WriteAt(other, 5, "two\r\n", 5), IoError::None);
  ASSERT_EQ(Write(append, "three\r\n", 7), IoError::None);
  Close(append);
  Close(other);
  EXPECT_EQ(ReadFile(dir.File("ACTIVITY.1")), "one\r\ntwo\r\nthree\r\n");

  File emptied;
  ASSERT_EQ(Open(path, OpenMode::Write, emptied), IoError::None);
  Close(emptied);
  EXPECT_EQ(ReadFile(dir.File("ACTIVITY.1")), "");
}

// The trimmer's copy takes the place of the log while the copy is still open here. While another
// handle has the log itself open, Windows refuses, however that handle shares the file: the
// replacing move then fails and leaves both files whole.
TEST(HostWin32, ReplaceTheLogByItsCopy) {
  nvtest::TempDir dir;
  const std::string log = JoinPath(dir.path, "ACTIVITY.1");
  const std::string copy = JoinPath(dir.path, "ACTIVITY.TMP");
  WriteFile(dir.File("ACTIVITY.1"), "old");
  WriteFile(dir.File("ACTIVITY.TMP"), "new");
  {
    File held;
    ASSERT_EQ(Open(log, OpenMode::Read, held), IoError::None);
    EXPECT_EQ(Replace(copy, log), IoError::PermissionDenied);
    EXPECT_EQ(ReadFile(dir.File("ACTIVITY.1")), "old");
    EXPECT_EQ(ReadFile(dir.File("ACTIVITY.TMP")), "new");
  }
  {
    File copy_open;
    ASSERT_EQ(Open(copy, OpenMode::Read, copy_open), IoError::None);
    EXPECT_EQ(Replace(copy, log), IoError::None);
  }
  EXPECT_EQ(ReadFile(dir.File("ACTIVITY.1")), "new");
  EXPECT_FALSE(Exists(copy));
  EXPECT_EQ(Remove(log), IoError::None);
  EXPECT_FALSE(Exists(log));
}

// A lock belongs to the handle that took it: a second handle of this process is kept out of it
// as another process is, until it is released. Windows also refuses the other handles the
// locked bytes (ERROR_LOCK_VIOLATION); Wine leaves reading them to them.
TEST(HostWin32, LockKeepsOtherHandlesOut) {
  nvtest::TempDir dir;
  const std::string path = JoinPath(dir.path, "ACTIVITY.1");
  WriteFile(dir.File("ACTIVITY.1"), "10:00 line\r\n");
  File first, second;
  ASSERT_EQ(Open(path, OpenMode::Read, first), IoError::None);
  ASSERT_EQ(Open(path, OpenMode::Read, second), IoError::None);
  ASSERT_EQ(LockWhole(first), IoError::None);
  char buffer[32];
  size_t got = 0;
  EXPECT_EQ(Read(first, buffer, sizeof buffer, got), IoError::None);
  EXPECT_EQ(got, 12u);
  EXPECT_EQ(LockWhole(second), IoError::PermissionDenied);
  ExpectLockedRead(second);
  UnlockWhole(first);
  EXPECT_EQ(LockWhole(second), IoError::None);
  Close(second);  // closing releases the lock first
  EXPECT_EQ(LockWhole(first), IoError::None);
}

TEST(HostWin32, LockHeldByAnotherProcess) {
  nvtest::TempDir dir;
  const std::string path = JoinPath(dir.path, "ACTIVITY.1");
  WriteFile(dir.File("ACTIVITY.1"), "10:00 line\r\n");
  {
    HeldElsewhere bbs(dir.File("ACTIVITY.1"), true);
    ASSERT_TRUE(bbs.held);
    File file;
    ASSERT_EQ(Open(path, OpenMode::Read, file), IoError::None);
    EXPECT_EQ(LockWhole(file), IoError::PermissionDenied);
    EXPECT_FALSE(file.locked);
    ExpectLockedRead(file);
  }
  File file;
  ASSERT_EQ(Open(path, OpenMode::Read, file), IoError::None);
  EXPECT_EQ(LockWhole(file), IoError::None);
}

// The program's directory and its argument text, as another process started with a command
// line of our making sees them: the name quoted or bare, the text after it as typed.
TEST(HostWin32, ProgramDirectoryAndArgumentText) {
  nvtest::TempDir dir;
  const std::string spaced = JoinPath(dir.path, "My BBS Tools");
  std::filesystem::create_directory(spaced);
  const std::string copy = JoinPath(spaced, "nvtally.exe");
  ASSERT_TRUE(CopyFileA(Probe().c_str(), copy.c_str(), FALSE));
  const struct {
    std::string command_line, arguments;
  } cases[] = {
      {"\"" + copy + "\" OUTPUT", "OUTPUT"},
      {"\"" + copy + "\"output  x \"y z\"  ", "output  x \"y z\"  "},
      {"nvtally.exe \t OUTPUT", "OUTPUT"},
      {"nvtally.exe", ""},
  };
  for (const auto& c : cases) {
    Child child(c.command_line, copy);
    EXPECT_EQ(child.ReadAll(), spaced + "\n" + c.arguments + "\n") << c.command_line;
  }
}

// CHECK.BAT as the setup dialog writes it, in a directory whose name holds what cmd.exe would
// otherwise take for its own syntax.
TEST(HostWin32, StartBatchFileRunsItThroughTheCommandInterpreter) {
  nvtest::TempDir dir;
  const std::string logs = JoinPath(dir.path, "Logs & (Nodes)");
  std::filesystem::create_directory(logs);
  WriteFile(JoinPath(logs, "ACTIVITY.2"), "");
  WriteFile(JoinPath(logs, "ACTIVITY.1"), "");
  WriteFile(JoinPath(logs, "WILDCAT.LOG"), "");
  const std::string list = JoinPath(logs, "NVTALLY.ACT");
  WriteFile(JoinPath(logs, "CHECK.BAT"), "DIR /B /ON \"" + logs + "\\ACTIVITY.*\" > \"" + list +
                                             ".NEW\"\r\n" + "MOVE \"" + list + ".NEW\" \"" + list +
                                             "\"\r\n");
  ASSERT_EQ(StartBatchFile(JoinPath(logs, "CHECK.BAT")), IoError::None);
  // Not waited for: the listing turns up a little later.
  for (int i = 0; i < 300 && !Exists(list); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(Exists(list));
  EXPECT_EQ(ReadFile(list), "ACTIVITY.1\r\nACTIVITY.2\r\n");
  EXPECT_EQ(StartBatchFile("C:\\A\"B.BAT"), IoError::BadFileName);
}

// Each argument reaches the program as it stands, however the C runtime splits a command line:
// blanks, quotes, backslashes before a quote or at the end, an empty one.
TEST(HostWin32, StartProgramHandsOverEachArgumentAsItStands) {
  nvtest::TempDir dir;
  const std::string out = JoinPath(dir.path, "arguments");
  const std::vector<std::string> arguments = {"C:\\BBS Logs\\NVTALLY.HLP",
                                              "Setup",
                                              "a \"b\" c",
                                              "tail\\",
                                              "\\\\srv\\x\\\"",
                                              "",
                                              "x\\\\\"y"};
  std::vector<std::string> command = {"args", out};
  command.insert(command.end(), arguments.begin(), arguments.end());
  ASSERT_EQ(StartProgram(Probe(), command), IoError::None);
  for (int i = 0; i < 300 && !Exists(out); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::string expected;
  for (const std::string& argument : arguments) expected += argument + "\n";
  EXPECT_EQ(ReadFile(out), expected);
  EXPECT_EQ(StartProgram(JoinPath(dir.path, "missing.exe"), {}), IoError::FileNotFound);
}

// The Windows ANSI and OEM code pages of Western Europe and the Americas, as Wine has them too.
bool WesternCodePages() { return GetACP() == 1252 && (GetOEMCP() == 437 || GetOEMCP() == 850); }

TEST(HostWin32, BatchFileTextIsWhatCmdReads) {
  if (!WesternCodePages()) GTEST_SKIP() << "code pages " << GetACP() << "/" << GetOEMCP();
  const struct {
    std::string line;
    bool readable;
    std::string text;
  } cases[] = {
      {"DIR /B \"C:\\BBS\\ACTIVITY.*\"\r\n", true, "DIR /B \"C:\\BBS\\ACTIVITY.*\"\r\n"},
      {"C:\\100% %PATH%", true, "C:\\100%% %%PATH%%"},
      {"C:\\Caf\xE9 \xC4", true, "C:\\Caf\x82 \x8E"},  // the same letters in the OEM code page
      {"C:\\\x80 LOGS", false, ""},                    // the euro sign has no OEM equivalent
      {"", true, ""},
  };
  for (const auto& c : cases) {
    std::string text = "left over";
    EXPECT_EQ(BatchFileText(c.line, text), c.readable) << c.line;
    if (c.readable) {
      EXPECT_EQ(text, c.text) << c.line;
    }
  }
}

// The listing line of a log directory whose name has a "%" and a letter beyond ASCII, run by cmd.
TEST(HostWin32, BatchFileTextListsADirectoryWithPercentAndAccents) {
  if (!WesternCodePages()) GTEST_SKIP() << "code pages " << GetACP() << "/" << GetOEMCP();
  nvtest::TempDir dir;
  const std::string logs = JoinPath(dir.path, "100% Caf\xE9 %OS%");
  ASSERT_TRUE(CreateDirectoryA(logs.c_str(), nullptr));
  WriteFile(JoinPath(logs, "ACTIVITY.1"), "");
  const std::string list = JoinPath(logs, "NVTALLY.ACT");
  std::string line;
  ASSERT_TRUE(BatchFileText(
      "DIR /B \"" + JoinPath(logs, "ACTIVITY.*") + "\" > \"" + list + "\"\r\n", line));
  WriteFile(JoinPath(logs, "CHECK.BAT"), line);
  ASSERT_EQ(StartBatchFile(JoinPath(logs, "CHECK.BAT")), IoError::None);
  for (int i = 0; i < 300 && !Exists(list); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(Exists(list));
  EXPECT_EQ(ReadFile(list), "ACTIVITY.1\r\n");
}

}  // namespace
}  // namespace host
