// Logs that the BBS, another Windows process, holds while the scan and the trimmer run.
//
// The scan reads a log whose lock it cannot take all the same. Windows then refuses it the
// locked bytes: the first read fails, which gives the log up silently before its first
// separator line, and the scan goes on with the next log. (Wine lets the read through, and the
// log is tallied.) The trimmer ends at a log it cannot lock, with every log from there on as it
// was, and trims a log that the BBS holds open in place, the BBS's appends landing after it.
#include <gtest/gtest.h>

#include "core/program.h"
#include "core/scan.h"
#include "core/tally.h"
#include "core/text.h"
#include "core/work_files.h"
#include "maintenance/trim_logs.h"
#include "support/child_process_win32.h"
#include "support/temp_dir.h"

namespace nv {
namespace {

using nvtest::Crlf;
using nvtest::HeldElsewhere;
using nvtest::ReadFile;
using nvtest::WriteFile;

const std::string kSep(40, '-');

struct LockedLogTest : ::testing::Test {
  nvtest::TempDir dir;
  nvtest::ScriptedMessages messages;
  Program program;

  void SetUp() override { nvtest::PrepareProgram(program, dir.path, {1997, 3, 20}, &messages); }

  void Logs(const std::vector<std::string>& contents) {
    std::string list;
    for (size_t i = 0; i < contents.size(); ++i) {
      WriteFile(Path(i + 1), contents[i]);
      list += "ACTIVITY." + std::to_string(i + 1) + "\r\n";
    }
    WriteFile(dir.File(kLogListName), list);
  }
  std::string Path(size_t node) const { return dir.File("ACTIVITY." + std::to_string(node)); }

  std::vector<std::string> CallerNames() {
    std::vector<std::string> names;
    // A file that cannot be read holds no callers, and the tests compare the names it holds.
    host::Ignore(ForEachRecord(
        dir.path, kCallerFileName, kCallerRecordLength,
        [&](std::string_view r) { names.emplace_back(Trim(DecodeCaller(r).caller_name)); }));
    return names;
  }
};

// Whether this system lets a handle read bytes that another process holds locked.
bool LockedBytesReadable(const std::string& path) {
  host::File file;
  char byte = 0;
  size_t got = 0;
  return host::Open(path, host::OpenMode::Read, file) == host::IoError::None &&
         host::Read(file, &byte, 1, got) == host::IoError::None && got == 1;
}

TEST_F(LockedLogTest, TheScanGoesOnPastALogLockedByTheBbs) {
  Logs({Crlf({kSep, "10:00 ANN [1] - X on 3/20/97", kSep, ""}),
        Crlf({kSep, "11:00 BOB [2] - Y on 3/20/97", kSep, ""})});
  HeldElsewhere bbs(Path(1), true);
  ASSERT_TRUE(bbs.held);
  const bool readable = LockedBytesReadable(Path(1));

  EXPECT_TRUE(ScanActivityLogs(program));
  CloseEveryFile(program);
  EXPECT_TRUE(messages.shown.empty());
  if (readable) {
    EXPECT_EQ(CallerNames(), (std::vector<std::string>{"ANN", "BOB"}));
  } else {
    EXPECT_EQ(CallerNames(), std::vector<std::string>{"BOB"});
  }
}

struct LockedTrimTest : LockedLogTest {
  const std::string old_log = Crlf({"01:00 3/1/97 old", "02:00 3/13/97 kept", "03:00 3/20/97 new"});
  const std::string trimmed = Crlf({"02:00 3/13/97 kept", "03:00 3/20/97 new"});

  void SetUp() override {
    LockedLogTest::SetUp();
    program.settings.trim_days = "7";
    WriteFile(dir.File("NVTALLY.DAT"), "3/19/97\r\n");
    WriteFile(dir.File("WILDCAT.LOG"), old_log);
    Logs({old_log, old_log, old_log});
  }
  // A trim that ended early: no message, the last trim's day unchanged, the server log untrimmed.
  void ExpectEndedAtTheSecondLog() {
    EXPECT_EQ(ReadFile(Path(1)), trimmed);
    EXPECT_EQ(ReadFile(Path(2)), old_log);
    EXPECT_EQ(ReadFile(Path(3)), old_log);
    EXPECT_EQ(ReadFile(dir.File("WILDCAT.LOG")), old_log);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(ReadFile(dir.File("NVTALLY.DAT")), "3/19/97\r\n");
  }
};

TEST_F(LockedTrimTest, ALogLockedByTheBbsEndsTheTrim) {
  {
    HeldElsewhere bbs(Path(2), true);
    ASSERT_TRUE(bbs.held);
    TrimLogs(program, [] {});
  }
  ExpectEndedAtTheSecondLog();
}

TEST_F(LockedTrimTest, ALogTheBbsHoldsOpenForAppendingIsTrimmedInPlace) {
  nvtest::Child bbs("nvtally_host_probe.exe append \"" + Path(2) + "\"");
  ASSERT_EQ(bbs.ReadChar(), 'y');
  TrimLogs(program, [] {});
  // The BBS's handle stayed good: its next line lands after the kept part.
  DWORD wrote = 0;
  ASSERT_TRUE(::WriteFile(bbs.to_child, "a", 1, &wrote, nullptr));
  ASSERT_EQ(bbs.ReadChar(), 'y');
  bbs.Release();
  EXPECT_EQ(ReadFile(Path(1)), trimmed);
  EXPECT_EQ(ReadFile(Path(2)), trimmed + "10:30 appended\r\n");
  EXPECT_EQ(ReadFile(Path(3)), trimmed);
  EXPECT_EQ(ReadFile(dir.File("WILDCAT.LOG")), trimmed);
  EXPECT_EQ(ReadFile(dir.File("NVTALLY.DAT")), "3/20/97\r\n");
  EXPECT_EQ(messages.shown.size(), 1u);
}

}  // namespace
}  // namespace nv
