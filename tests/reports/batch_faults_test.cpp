// The real batch program under bad conditions: whatever goes wrong, the exit status and standard
// error say so, nothing hangs, and no bulletin the BBS shows is destroyed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "core/run_lock.h"
#include "core/startup.h"
#include "core/today_key.h"
#include "core/work_files.h"
#include "reports/batch_run.h"
#include "support/other_process_lock.h"
#include "support/start_up_steps.h"
#include "support/temp_dir.h"

namespace nv {
namespace {

using nvtest::Crlf;
using nvtest::FileExists;
using nvtest::ReadFile;
using nvtest::WriteFile;

const std::string kSep(40, '-');

// A small tmpfs, for a disk that fills up; unmounted again at the end.
struct SmallDisk {
  SmallDisk(const std::string& path, const char* size) : path(path) {
    std::filesystem::create_directory(path);
    mounted = mount("tmpfs", path.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted) umount(path.c_str());
  }
  std::string path;
  bool mounted = false;
};

// The program copied into a directory with NVTALLY.INI beside it, run as the BBS's scheduled
// event runs it: from another working directory, without a display.
struct BatchRun : ::testing::Test {
  nvtest::TempDir dir;
  std::string exe = dir.File("nvtally");
  std::string logs = dir.path;
  std::string ansi = dir.File("NVTALLY.BBS");
  std::string today;

  void SetUp() override {
    host::SetClock(nullptr);
    host::Date day;
    today = MakeTodayKey(day);
    std::filesystem::copy_file(NVTALLY_BINARY, exe);
    std::filesystem::permissions(exe, std::filesystem::perms::owner_all);
  }
  void Config() {
    WriteFile(dir.File(kConfigFileName),
              Crlf({"BBS", "", "HERE", logs, ansi, dir.File("NVTALLY.HTM"), ""}));
  }
  // Today's log with `callers` sessions named N0, N1..., listed as ACTIVITY.1.
  std::string Log(int callers) const {
    std::string log = kSep + "\r\n";
    for (int i = 0; i < callers; ++i) {
      log += "10:00 N" + std::to_string(i) + " [1] - TOWN on " + today +
             "\r\n10:05 Signed off\r\n" + kSep + "\r\n";
    }
    return log;
  }
  void Logs(int callers) {
    WriteFile(logs + "/ACTIVITY.1", Log(callers));
    WriteFile(logs + "/NVTALLY.ACT", "ACTIVITY.1\r\n");
  }
  std::string Command() const {
    // A hang fails the test by its status (124) instead of stopping the suite.
    return "cd / && timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY " + exe + " OUTPUT 2>>" +
           dir.File("err.txt");
  }
  int Run() {
    std::filesystem::remove(dir.File("err.txt"));
    return WEXITSTATUS(std::system(Command().c_str()));
  }
  std::string Err() const { return ReadFile(dir.File("err.txt")); }
  bool ErrHas(const std::string& part) const { return Err().find(part) != std::string::npos; }
};

TEST_F(BatchRun, AConfigurationWithoutALogPathIsRefusedAndNothingGoesToTheRoot) {
  const bool root_had_tally = FileExists("/NVUSERS.DAT");
  const std::string config = dir.File(kConfigFileName);
  const struct {
    const char* what;
    std::string ini;
    const char* says;
  } cases[] = {
      {"empty file", "", "empty log path"},
      {"four lines, LogPath blank", Crlf({"BBS", "", "", "   "}), "empty log path"},
      {"three lines", Crlf({"BBS", "", ""}), "empty log path"},
      {"CR-only line ends", "BBS\r\rHERE\r" + logs + "\r\r\r\r", "empty log path"},
  };
  for (const auto& c : cases) {
    WriteFile(config, c.ini);
    EXPECT_EQ(Run(), kExitNoConfiguration) << c.what;
    EXPECT_TRUE(ErrHas("\"" + config + "\"")) << c.what << ": " << Err();
    EXPECT_TRUE(ErrHas(c.says)) << c.what << ": " << Err();
  }
  // One that cannot be read is named as such, and a pipe in its place does not hang the run.
  std::filesystem::remove(config);
  ASSERT_EQ(mkfifo(config.c_str(), 0600), 0);
  EXPECT_EQ(Run(), kExitNoConfiguration);
  EXPECT_TRUE(ErrHas("cannot read \"" + config + "\": not a regular file")) << Err();
  if (!root_had_tally) {
    EXPECT_FALSE(FileExists("/NVUSERS.DAT"));
  }
}

TEST_F(BatchRun, NoFalseNewsFromLogsThatCouldNotBeRead) {
  Config();
  WriteFile(ansi, "YESTERDAY");
  // Without the log list nothing was read: the bulletins stay as they were.
  EXPECT_EQ(Run(), kExitNoLogList);
  EXPECT_TRUE(ErrHas("cannot read the log list \"" + logs + "/NVTALLY.ACT\": file not found"))
      << Err();
  EXPECT_EQ(ReadFile(ansi), "YESTERDAY");
  EXPECT_FALSE(FileExists(dir.File("NVTALLY.HTM")));

  // A pipe, a link to a device and a missing log are named and passed over, without a hang;
  // the trimmer's copy of a log is no log at all (an older version's is set aside at the start,
  // and said so). The bulletins show what was read.
  Logs(1);
  ASSERT_EQ(Run(), kExitOk);
  const std::string from_the_log = ReadFile(ansi);
  WriteFile(logs + "/ACTIVITY.TMP", Log(1));
  ASSERT_EQ(mkfifo((logs + "/ACTIVITY.P").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", logs + "/ACTIVITY.Z");
  WriteFile(logs + "/NVTALLY.ACT",
            Crlf({"ACTIVITY.P", "ACTIVITY.Z", "ACTIVITY.1", "ACTIVITY.TMP", "ACTIVITY.9"}));
  EXPECT_EQ(Run(), kExitSomeLogsUnread);
  EXPECT_EQ(Err(),
            "nvtally: Nodevisitortally For Wildcat Net Server: \"" + logs +
                "/ACTIVITY.TMP\" was no journal of this program's but held bytes, perhaps a log's "
                "only trimmed copy from an older version; it is kept as \"" +
                logs + "/NVTRIM01.OLD\".\n" + "nvtally: cannot read the log \"" + logs +
                "/ACTIVITY.P\": not a regular file\n" + "nvtally: cannot read the log \"" + logs +
                "/ACTIVITY.Z\": not a regular file\n" + "nvtally: cannot read the log \"" + logs +
                "/ACTIVITY.9\": file not found\n");
  EXPECT_EQ(ReadFile(ansi), from_the_log) << "one call, not two";
}

TEST_F(BatchRun, AFullDiskEndsTheRunWithItsReasonAndKeepsTheBulletins) {
  SmallDisk disk(dir.File("disk"), "256k");
  if (!disk.mounted) GTEST_SKIP() << "needs root to mount a tmpfs";
  logs = disk.path;
  Config();
  WriteFile(ansi, "YESTERDAY");
  Logs(1800);  // about 170 KiB of log; its 120 KiB of tally do not fit beside it
  EXPECT_EQ(Run(), kExitParserFailure);
  EXPECT_TRUE(ErrHas("\"" + logs + "/NVUSERS.DAT\": disk full")) << Err();
  EXPECT_EQ(ReadFile(ansi), "YESTERDAY");
  EXPECT_FALSE(FileExists(dir.File("NVTALLY.HTM")));

  // A bulletin that does not fit leaves the old one whole, and no half-written file behind.
  SmallDisk small(dir.File("web"), "8k");
  ASSERT_TRUE(small.mounted);
  logs = dir.File("logs");
  std::filesystem::create_directory(logs);
  ansi = small.path + "/NVTALLY.BBS";
  Config();
  WriteFile(ansi, "YESTERDAY");
  Logs(200);
  EXPECT_EQ(Run(), kExitBulletinFailure);
  EXPECT_EQ(Err(), "nvtally: bulletin run stopped: cannot write \"" + ansi + "\": disk full\n");
  EXPECT_EQ(ReadFile(ansi), "YESTERDAY");
  EXPECT_EQ(std::filesystem::directory_iterator(small.path)->path().filename(), "NVTALLY.BBS");
  EXPECT_TRUE(FileExists(logs + "/NVUSERS.DAT")) << "the tally stays for the next run";
}

TEST_F(BatchRun, ReadersSeeTheOldBulletinOrTheNewOneNeverAPart) {
  Config();
  Logs(3000);
  ASSERT_EQ(Run(), kExitOk);
  const std::string whole = ReadFile(ansi);
  // The web server reads the bulletin as the group it belongs to.
  ASSERT_EQ(chown(ansi.c_str(), static_cast<uid_t>(-1), 1), 0);
  ASSERT_EQ(chmod(ansi.c_str(), 0640), 0);

  std::atomic<bool> done{false};
  int reads = 0, partial = 0;
  std::thread reader([&] {
    while (!done) {
      const std::string seen = ReadFile(ansi);
      ++reads;
      if (seen != whole) ++partial;
    }
  });
  for (int i = 0; i < 12; ++i) {
    // Every other run is killed part way, as a power cut or a SysOp would.
    const std::string kill = i % 2 ? "timeout -s KILL 0.0" + std::to_string(i % 10) + " " : "";
    std::system(("cd / && " + kill + "env -u DISPLAY " + exe + " OUTPUT 2>/dev/null").c_str());
  }
  done = true;
  reader.join();
  EXPECT_GT(reads, 0);
  EXPECT_EQ(partial, 0) << "of " << reads << " reads";
  EXPECT_EQ(ReadFile(ansi), whole);
  struct stat st {};
  ASSERT_EQ(stat(ansi.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(st.st_gid, 1u);
}

TEST_F(BatchRun, OverlappingRunsEachPublishTheRightCount) {
  Config();
  Logs(500);
  ASSERT_EQ(Run(), kExitOk);
  const std::string whole = ReadFile(ansi);
  const std::string one = "cd / && env -u DISPLAY " + exe + " OUTPUT 2>/dev/null; echo $? >";
  for (int pair = 0; pair < 8; ++pair) {
    const std::string both =
        "(" + one + dir.File("s1") + ") & (" + one + dir.File("s2") + ") & wait";
    std::system(both.c_str());
    EXPECT_EQ(ReadFile(dir.File("s1")), "0\n") << pair;
    EXPECT_EQ(ReadFile(dir.File("s2")), "0\n") << pair;
    EXPECT_EQ(ReadFile(ansi), whole) << pair;
  }
}

TEST_F(BatchRun, BesideTheWindowsTheRunTalliesAsideAndLeavesTheirFilesAlone) {
  Config();
  Logs(2);
  const std::string theirs = std::string(67, 'W');
  WriteFile(logs + "/NVUSERS.DAT", theirs);
  WriteFile(logs + "/" + kRunLockName, "");
  {
    nvtest::OtherProcessLock windows(logs + "/" + kRunLockName);  // both bytes, as the windows
    ASSERT_TRUE(windows.locked);
    EXPECT_EQ(Run(), kExitOk) << Err();
  }
  EXPECT_EQ(ReadFile(logs + "/NVUSERS.DAT"), theirs);
  EXPECT_FALSE(FileExists(logs + "/NVGAMES.DAT"));
  EXPECT_NE(ReadFile(ansi).find("N1"), std::string::npos);
}

// Another batch run holds the tally files: wait, then give up with status 5. A holder that was
// killed never blocks the next run.
TEST(RunLock, AnotherBatchRunIsWaitedForAndAKilledOneIsNot) {
  nvtest::TempDir dir;
  nvtest::ScriptedMessages messages;
  Program program;
  nvtest::PrepareProgram(program, dir.path, {2026, 12, 20}, &messages);
  WriteFile(dir.File(kConfigFileName), Crlf({"BBS", "", "", dir.path, "", "", ""}));
  WriteFile(dir.File("NVTALLY.ACT"), "");
  program.argument_text = "OUTPUT";
  nvtest::TestStartUpSteps steps;

  host::File other;
  ASSERT_EQ(host::Open(dir.File(kRunLockName), host::OpenMode::ReadWrite, other),
            host::IoError::None);
  ASSERT_EQ(host::LockSlot(other, 0), host::IoError::None);
  EXPECT_EQ(RunStartUp(program, steps, {}, std::chrono::milliseconds(100)), kExitRunLockHeld);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Another run of Nodevisitortally holds the tally files in \"" +
                                        dir.path + "\"; try again when it has ended.");
  host::Close(other);

  const pid_t holder = fork();
  if (holder == 0) {
    host::File lock;
    // The parent finds out whether the slot is held, which is all this child is for.
    host::Ignore(host::Open(dir.File(kRunLockName), host::OpenMode::ReadWrite, lock));
    host::Ignore(host::LockSlot(lock, 0));
    pause();
    _exit(0);
  }
  ASSERT_EQ(host::Open(dir.File(kRunLockName), host::OpenMode::ReadWrite, other),
            host::IoError::None);
  for (int i = 0; i < 500 && !host::SlotHeldElsewhere(other, 0); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(host::SlotHeldElsewhere(other, 0));
  host::Close(other);
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_EQ(RunStartUp(program, steps, {}, std::chrono::milliseconds(100)), kExitOk);
  EndRun(program);
}

}  // namespace
}  // namespace nv
