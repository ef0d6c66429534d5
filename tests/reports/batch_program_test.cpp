#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "core/journal_opening.h"
#include "core/startup.h"
#include "core/tally.h"
#include "core/today_key.h"
#include "core/work_files.h"
#include "maintenance/live_rewrite.h"
#include "support/fault_seam.h"
#include "support/temp_dir.h"

namespace nv {
namespace {

using nvtest::Crlf;
using nvtest::FileExists;
using nvtest::ReadFile;

// The program copied into `dir`, beside the NVTALLY.INI a test writes there, and the command that
// runs it as the BBS's scheduled event does: any working directory, no display, its standard
// error into err.txt.
std::string BatchRun(const nvtest::TempDir& dir) {
  const std::string exe = dir.File("nvtally");
  std::filesystem::copy_file(NVTALLY_BINARY, exe);
  std::filesystem::permissions(exe, std::filesystem::perms::owner_all);
  return "cd / && env -u DISPLAY -u WAYLAND_DISPLAY " + exe + " OUTPUT 2>" + dir.File("err.txt");
}

// The real program as the BBS's scheduled event starts it: NVTALLY.INI beside the program, any
// working directory, no display.
TEST(BatchProgram, WritesBothBulletinsOrSaysWhichFileFailed) {
  nvtest::TempDir dir;
  const std::string fixtures = std::string(NVTALLY_FIXTURES) + "/bulletins/";
  for (const char* name : {"ACTIVITY.1", "ACTIVITY.2", "NVTALLY.ACT"}) {
    std::filesystem::copy_file(fixtures + name, dir.File(name));
  }
  const std::string run = BatchRun(dir);
  const auto config = [&](const std::string& ansi_path) {
    nvtest::WriteFile(dir.File(kConfigFileName),
                      Crlf({"The Fixture BBS", "Sy Sop", "SomeWhere, USA", dir.path, ansi_path,
                            dir.File("NVTALLY.HTM"), "7"}));
  };

  // The fixture logs are of 12/20/26; on any other day the scan finds nobody, so only the
  // structure of the files is the same. Today's bytes are compared in the bulletin tests.
  config(dir.File("NVTALLY.BBS"));
  ASSERT_EQ(WEXITSTATUS(std::system(run.c_str())), kExitOk);
  EXPECT_EQ(ReadFile(dir.File("err.txt")), "");
  EXPECT_EQ(ReadFile(dir.File("NVTALLY.BBS")).substr(0, 7), "@CLS@\r\n");
  EXPECT_TRUE(ReadFile(dir.File("NVTALLY.HTM")).ends_with("</P>\r\n</HTML>\r\n"));

  const std::string missing = dir.File("no such folder/NVTALLY.BBS");
  config(missing);
  std::filesystem::remove(dir.File("NVTALLY.HTM"));
  ASSERT_EQ(WEXITSTATUS(std::system(run.c_str())), kExitBulletinFailure);
  EXPECT_EQ(ReadFile(dir.File("err.txt")),
            "nvtally: bulletin run stopped: cannot write \"" + missing + "\": path not found\n");
  EXPECT_FALSE(FileExists(dir.File("NVTALLY.HTM")));
}

// The real program finds NVTALLY.INI beside itself whatever the working directory is, and says
// so on standard error when there is none.
TEST(BatchProgram, ConfigurationBesideTheProgram) {
  nvtest::TempDir dir;
  const std::string exe = dir.File("nvtally");
  std::filesystem::copy_file(NVTALLY_BINARY, exe);
  std::filesystem::permissions(exe, std::filesystem::perms::owner_all);
  const std::string run = "cd / && " + exe + " OUTPUT 2>" + dir.File("err.txt");
  EXPECT_EQ(WEXITSTATUS(std::system(run.c_str())), kExitNoConfiguration);
  EXPECT_NE(nvtest::ReadFile(dir.File("err.txt")).find("NVTALLY.INI"), std::string::npos);

  nvtest::WriteFile(dir.File(kConfigFileName), nvtest::Crlf({"BBS", "", "", dir.path, "", "", ""}));
  nvtest::WriteFile(dir.File("NVTALLY.ACT"), "");
  EXPECT_EQ(WEXITSTATUS(std::system(run.c_str())), kExitOk);
}

// A launcher in a BBS's own directory runs the installed program with NVTALLY_DIR naming that
// directory: its NVTALLY.INI counts, not the one beside the program; an empty value counts as none.
TEST(BatchProgram, ALaunchersDirectoryHoldsTheConfiguration) {
  nvtest::TempDir dir;
  const std::string installed = dir.File("installed"), instance = dir.File("my bbs");
  std::filesystem::create_directories(installed);
  std::filesystem::create_directories(instance);
  const std::string exe = installed + "/nvtally";
  std::filesystem::copy_file(NVTALLY_BINARY, exe);
  std::filesystem::permissions(exe, std::filesystem::perms::owner_all);
  for (const std::string& where : {installed, instance}) {
    nvtest::WriteFile(where + "/" + kConfigFileName,
                      Crlf({"BBS", "", "", where, where + "/NVTALLY.BBS", "", ""}));
    nvtest::WriteFile(where + "/NVTALLY.ACT", "");
  }
  const auto run = [&](const std::string& value) {
    const std::string command = "cd / && NVTALLY_DIR='" + value + "' " + exe + " OUTPUT";
    return WEXITSTATUS(std::system(command.c_str()));
  };
  ASSERT_EQ(run(instance), kExitOk);
  EXPECT_TRUE(FileExists(instance + "/NVTALLY.BBS"));
  EXPECT_FALSE(FileExists(installed + "/NVTALLY.BBS"));
  ASSERT_EQ(run(""), kExitOk);
  EXPECT_TRUE(FileExists(installed + "/NVTALLY.BBS"));
}

// A save that stopped half way and whose journal was damaged afterwards (a bad sector): the log
// may hold neither text, so the scheduled run leaves it out, names the journal and the log and
// says what the SysOp can do, and exits 7; the journal and the log stay as they are.
TEST(BatchProgram, ALogWhoseJournalIsDamagedIsLeftOutAndNamed) {
  nvtest::TempDir dir;
  const std::string log = dir.File("ACTIVITY.1"), journal = dir.File(kSaveJournalName);
  const std::string old_text = "10:00 a\r\n";
  nvtest::WriteFile(log, old_text);
  nvtest::WriteFile(dir.File("NVTALLY.ACT"), Crlf({"ACTIVITY.1"}));
  nvtest::WriteFile(dir.File(kConfigFileName),
                    Crlf({"BBS", "Sy Sop", "Here", dir.path, "", "", "7"}));
  const std::string new_text = std::string(2 << 20, 'n') + "\r\n";
  LiveRewriteResult saved;
  {
    const nvtest::ScopedFaultSeam cut_fails([](host::FileCall call) {
      return call == host::FileCall::SetSize ? host::IoError::Other : host::IoError::None;
    });
    saved = RewriteLive({log, true, old_text, new_text});
  }
  ASSERT_EQ(saved, LiveRewriteResult::Unfinished);
  std::string bytes = ReadFile(journal);
  bytes[kMaxOpening + (1 << 20)] ^= 0x55;  // inside the new text's second record
  nvtest::WriteFile(journal, bytes);
  const std::string half_written = ReadFile(log);

  const std::string run = BatchRun(dir);
  ASSERT_EQ(WEXITSTATUS(std::system(run.c_str())), kExitSomeLogsUnread);
  const std::string said = ReadFile(dir.File("err.txt"));
  for (const std::string& part :
       {"\"" + log + "\"", "\"" + journal + "\"", std::string("restore the log from a backup"),
        std::string("delete the journal")}) {
    EXPECT_NE(said.find(part), std::string::npos) << part << " in: " << said;
  }
  EXPECT_TRUE(FileExists(journal));
  EXPECT_TRUE(ReadFile(log) == half_written);
}

// A node's log that the list lacks holds callers of the day: the run names it on standard error,
// tallies what the list names, and its status stays that of a run that did its job.
TEST(BatchProgram, ALogTheListLacksIsNamedAndTheStatusStays) {
  nvtest::TempDir dir;
  host::Date now = host::Today();
  const std::string today = MakeTodayKey(now);
  nvtest::WriteFile(dir.File("NVTALLY.ACT"), Crlf({"ACTIVITY.1"}));
  nvtest::WriteFile(dir.File("ACTIVITY.1"), "");
  nvtest::WriteFile(dir.File("ACTIVITY.5"),
                    Crlf({std::string(40, '-'), "10:00 ANN LEE [5] - BOSTON on " + today}));
  nvtest::WriteFile(dir.File(kConfigFileName),
                    Crlf({"BBS", "Sy Sop", "Here", dir.path, "", "", "7"}));
  const std::string run = BatchRun(dir);
  ASSERT_EQ(WEXITSTATUS(std::system(run.c_str())), kExitOk);
  EXPECT_EQ(ReadFile(dir.File("err.txt")),
            "nvtally: ACTIVITY.5 holds lines of " + today +
                ", but the log list NVTALLY.ACT does not name it: its callers are left out\n");
}

#if defined(__linux__)
// The loader's own account (glibc's LD_DEBUG) of every library a run maps: a batch run, the
// BBS's event every few minutes, maps none of the toolkit's; an interactive start, which loads
// the windows, does, which shows that the account would name one.
TEST(BatchProgram, ABatchRunMapsNoLibraryOfTheToolkit) {
  nvtest::TempDir dir;
  const std::string fixtures = std::string(NVTALLY_FIXTURES) + "/bulletins/";
  for (const char* name : {"ACTIVITY.1", "ACTIVITY.2", "NVTALLY.ACT"}) {
    std::filesystem::copy_file(fixtures + name, dir.File(name));
  }
  nvtest::WriteFile(dir.File(kConfigFileName),
                    Crlf({"BBS", "", "", dir.path, dir.File("NVTALLY.BBS"), "", ""}));
  const auto mapped = [&](const std::string& arguments) {
    const std::string command =
        "cd / && env -u DISPLAY -u WAYLAND_DISPLAY LD_DEBUG=files "
        "NVTALLY_DIR='" +
        dir.path + "' '" + NVTALLY_BINARY + "' " + arguments + " 2>" + dir.File("loader.txt");
    EXPECT_NE(std::system(command.c_str()), -1);
    return ReadFile(dir.File("loader.txt"));
  };
  const std::string batch = mapped("OUTPUT");
  EXPECT_NE(batch.find("calling init"), std::string::npos) << "no account of the loader";
  EXPECT_EQ(batch.find("libQt"), std::string::npos) << batch;
  EXPECT_TRUE(FileExists(dir.File("NVTALLY.BBS")));
  const std::string windows_library =
      std::filesystem::path(NVTALLY_BINARY).parent_path() / "libnvtally-windows.so";
  if (FileExists(windows_library)) {
    EXPECT_NE(mapped("").find("libQt"), std::string::npos);
  }
}
#endif

}  // namespace
}  // namespace nv
