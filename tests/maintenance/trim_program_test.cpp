#include "maintenance/trim_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "core/failure_text.h"
#include "core/run_lock.h"
#include "core/work_files.h"
#include "support/other_process_lock.h"
#include "support/temp_dir.h"

namespace nv {
namespace {

using nvtest::Crlf;
using nvtest::FileExists;
using nvtest::ReadFile;
using nvtest::WriteFile;

const std::string kOldLog = Crlf({"01:00 3/10/97 dropped", "02:00 3/13/97 kept", "03:00 3/20/97"});
const std::string kTrimmedLog = Crlf({"02:00 3/13/97 kept", "03:00 3/20/97"});

// A board on 3/20/97 with two node logs, the server log and a configuration that keeps 7 days;
// the run as nvtally-trim makes it, with what it says and complains of recorded.
struct TrimProgramTest : ::testing::Test {
  nvtest::TempDir dir;
  std::vector<std::string> said, complained;

  void SetUp() override {
    nvtest::FixClock({1997, 3, 20});
    WriteFile(dir.File("NVTALLY.INI"), Crlf({"BBS", "SysOp", "", dir.path, "", "", "7"}));
    WriteFile(dir.File("NVTALLY.ACT"), Crlf({"ACTIVITY.1", "ACTIVITY.2"}));
    WriteFile(dir.File("ACTIVITY.1"), kOldLog);
    WriteFile(dir.File("ACTIVITY.2"), kOldLog);
    WriteFile(dir.File("WILDCAT.LOG"), kOldLog);
    WriteFile(dir.File("NVTALLY.DAT"), "3/19/97\r\n");
  }

  int Run(std::chrono::milliseconds lock_wait = std::chrono::milliseconds(200)) {
    Program program;
    program.program_dir = dir.path;
    program.install_dir = dir.path;
    program.log_waits.lock = std::chrono::milliseconds(50);  // a node that keeps a log locked
    TrimReporter report;
    report.say = [this](const std::string& line) { said.push_back(line); };
    report.complain = [this](const std::string& line) { complained.push_back(line); };
    return RunTrimProgram(program, report, lock_wait);
  }
  std::string DoneTodayLine() const {
    return "nvtally-trim: nothing trimmed: " + QuotedPath(host::JoinPath(dir.path, "NVTALLY.DAT")) +
           " holds today's date, 3/20/97 (written today by a trim, by the setup dialog's Save, "
           "or by nvtally-trim when it was missing); the next trim comes tomorrow";
  }
};

TEST_F(TrimProgramTest, TrimsOnceADayAsAnInteractiveStartDoes) {
  EXPECT_EQ(Run(), kTrimOk);
  EXPECT_EQ(ReadFile(dir.File("ACTIVITY.1")), kTrimmedLog);
  EXPECT_EQ(ReadFile(dir.File("ACTIVITY.2")), kTrimmedLog);
  EXPECT_EQ(ReadFile(dir.File("WILDCAT.LOG")), kTrimmedLog);
  EXPECT_EQ(ReadFile(dir.File("NVTALLY.DAT")), "3/20/97\r\n");
  EXPECT_EQ(said, std::vector<std::string>{"nvtally-trim: Activity And Server Logs Have Been "
                                           "Trimmed To 7 Days From 3/13/97 To 3/20/97."});
  EXPECT_TRUE(complained.empty());

  // The same day again: the logs the BBS wrote meanwhile stay whole.
  WriteFile(dir.File("ACTIVITY.1"), kOldLog);
  said.clear();
  EXPECT_EQ(Run(), kTrimOk);
  EXPECT_EQ(ReadFile(dir.File("ACTIVITY.1")), kOldLog);
  EXPECT_EQ(said, std::vector<std::string>{DoneTodayLine()});
}

// A board whose configuration was never saved in the setup dialog has no day of a last trim.
// Today becomes it, as that Save makes it, and the first trim comes the next day.
TEST_F(TrimProgramTest, MissingLastTrimDayIsWrittenAndTheLogsAreTrimmedFromTomorrow) {
  for (const char* content : {static_cast<const char*>(nullptr), ""}) {
    SCOPED_TRACE(content ? "empty NVTALLY.DAT" : "no NVTALLY.DAT");
    std::remove(dir.File("NVTALLY.DAT").c_str());
    if (content) WriteFile(dir.File("NVTALLY.DAT"), content);
    EXPECT_EQ(Run(), kTrimOk);
    EXPECT_EQ(ReadFile(dir.File("NVTALLY.DAT")), "3/20/97\r\n");
    EXPECT_EQ(ReadFile(dir.File("ACTIVITY.1")), kOldLog);
    EXPECT_TRUE(complained.empty());
    // A second run that day trims nothing, and says why without claiming a trim.
    said.clear();
    EXPECT_EQ(Run(), kTrimOk);
    EXPECT_EQ(ReadFile(dir.File("ACTIVITY.1")), kOldLog);
    EXPECT_EQ(said, std::vector<std::string>{DoneTodayLine()});
  }
  nvtest::FixClock({1997, 3, 21});
  WriteFile(dir.File("NVTALLY.INI"), Crlf({"BBS", "SysOp", "", dir.path, "", "", "8"}));
  EXPECT_EQ(Run(), kTrimOk);
  EXPECT_EQ(ReadFile(dir.File("ACTIVITY.1")), kTrimmedLog);
  EXPECT_EQ(ReadFile(dir.File("NVTALLY.DAT")), "3/21/97\r\n");
}

TEST_F(TrimProgramTest, NoTrimmingWantedTouchesNothing) {
  for (const char* days : {"", " none ", "NONE"}) {
    WriteFile(dir.File("NVTALLY.INI"), Crlf({"BBS", "SysOp", "", dir.path, "", "", days}));
    std::remove(dir.File("NVTALLY.DAT").c_str());
    EXPECT_EQ(Run(), kTrimOk) << days;
    EXPECT_FALSE(FileExists(dir.File("NVTALLY.DAT"))) << days;
    EXPECT_EQ(ReadFile(dir.File("ACTIVITY.1")), kOldLog) << days;
  }
}

// Each failure is one line that names its file, and a status of its own; the day of the last
// trim stays, so the next run tries again.
TEST_F(TrimProgramTest, FailuresAreOneLineAndAStatusOfTheirOwn) {
  enum class Fault { NoConfiguration, EmptyLogPath, NoLogList, LockedLog, MissingLog };
  const struct {
    Fault fault;
    int status;
    std::string line_holds;
  } cases[] = {
      {Fault::NoConfiguration, kTrimNoConfiguration, "no NVTALLY.INI in \"" + dir.path + "\""},
      {Fault::EmptyLogPath, kTrimNoConfiguration, "empty log path (line 4"},
      {Fault::NoLogList, kTrimNoLogList, "NVTALLY.ACT\""},
      {Fault::LockedLog, kTrimLogLocked, "ACTIVITY.2\" stayed locked by another program"},
      {Fault::MissingLog, kTrimFailed,
       "cannot trim " + QuotedPath(host::JoinPath(dir.path, "ACTIVITY.2"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line_holds);
    SetUp();
    complained.clear();
    if (c.fault == Fault::NoConfiguration) std::remove(dir.File("NVTALLY.INI").c_str());
    if (c.fault == Fault::EmptyLogPath) {
      WriteFile(dir.File("NVTALLY.INI"), Crlf({"BBS", "SysOp", "", "  ", "", "", "7"}));
    }
    if (c.fault == Fault::NoLogList) std::remove(dir.File("NVTALLY.ACT").c_str());
    if (c.fault == Fault::MissingLog) std::remove(dir.File("ACTIVITY.2").c_str());
    int status = -1;
    {
      std::optional<nvtest::OtherProcessLock> lock;
      if (c.fault == Fault::LockedLog) {
        lock.emplace(dir.File("ACTIVITY.2"));
        ASSERT_TRUE(lock->locked);
      }
      status = Run();
    }
    EXPECT_EQ(status, c.status);
    ASSERT_EQ(complained.size(), 1u);
    EXPECT_NE(complained[0].find(c.line_holds), std::string::npos) << complained[0];
    EXPECT_EQ(complained[0].rfind("nvtally-trim: ", 0), 0u);
    EXPECT_EQ(ReadFile(dir.File("NVTALLY.DAT")), "3/19/97\r\n");
  }
}

// A node's log that the list lacks is never trimmed, nor tallied: --verbose names it.
TEST_F(TrimProgramTest, NamesALogTheListLacksThatHoldsTheDay) {
  WriteFile(dir.File("ACTIVITY.3"), kOldLog);
  EXPECT_EQ(Run(), kTrimOk);
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(
      said[1],
      "nvtally-trim: ACTIVITY.3 holds lines of 3/20/97, but the log list NVTALLY.ACT does not "
      "name it: its callers are left out");
  EXPECT_EQ(ReadFile(dir.File("ACTIVITY.3")), kOldLog);
}

// The tally files are another run's while it holds them: the trim waits, then says so.
TEST_F(TrimProgramTest, WaitsForARunThatHoldsTheTallyFiles) {
  host::File other;
  ASSERT_EQ(host::Open(dir.File(kRunLockName), host::OpenMode::ReadWrite, other),
            host::IoError::None);
  ASSERT_EQ(host::LockSlot(other, 0), host::IoError::None);
  EXPECT_EQ(Run(std::chrono::milliseconds(50)), kTrimRunLockHeld);
  ASSERT_EQ(complained.size(), 1u);
  EXPECT_NE(complained[0].find("holds the tally files"), std::string::npos);
  EXPECT_EQ(ReadFile(dir.File("ACTIVITY.1")), kOldLog);
  host::Close(other);
  EXPECT_EQ(Run(), kTrimOk);
  EXPECT_EQ(ReadFile(dir.File("ACTIVITY.1")), kTrimmedLog);
}

// A file left under a former journal's name that holds bytes may be a log's only trimmed copy: it
// is set aside, and the SysOp told where on standard error, once, whatever the trim then does.
TEST_F(TrimProgramTest, AFileSetAsideIsToldOnce) {
  WriteFile(dir.File(kActivityCopyName), "3/13/97 kept by an older version\r\n");
  EXPECT_EQ(Run(), kTrimOk);
  EXPECT_EQ(ReadFile(dir.File("NVTRIM01.OLD")), "3/13/97 kept by an older version\r\n");
  ASSERT_EQ(complained.size(), 1u);
  EXPECT_EQ(complained[0].rfind("nvtally-trim: ", 0), 0u);
  EXPECT_NE(complained[0].find("ACTIVITY.TMP"), std::string::npos) << complained[0];
  EXPECT_NE(complained[0].find("NVTRIM01.OLD"), std::string::npos) << complained[0];
  EXPECT_EQ(Run(), kTrimOk);
  EXPECT_EQ(complained.size(), 1u);
}

TEST(TrimOptions, AreReadOneByOne) {
  EXPECT_TRUE(ParseTrimOptions({"--verbose"}).verbose);
  EXPECT_TRUE(ParseTrimOptions({"-v"}).verbose);
  EXPECT_EQ(ParseTrimOptions({"--verbose", "--help"}).info, InfoRequest::Help);
  EXPECT_EQ(ParseTrimOptions({"/?"}).info, InfoRequest::Help);
  EXPECT_EQ(ParseTrimOptions({"--version"}).info, InfoRequest::Version);
  EXPECT_EQ(ParseTrimOptions({"--verbose", "OUTPUT", "-x"}).bad, "OUTPUT");
  EXPECT_TRUE(ParseTrimOptions({}).bad.empty());
}

}  // namespace
}  // namespace nv
