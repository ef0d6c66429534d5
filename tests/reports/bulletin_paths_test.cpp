// Bulletin paths that would destroy a log, a file of the program's or the other bulletin are
// refused, and a batch run given one writes nothing.
#include "reports/bulletin_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/failure_text.h"
#include "core/startup.h"
#include "core/work_files.h"
#include "reports/batch_run.h"
#include "support/program_test.h"

namespace nv {
namespace {

using nvtest::Crlf;
using nvtest::FileExists;
using nvtest::ReadFile;
using nvtest::WriteFile;

#ifdef _WIN32
constexpr bool kCaseIgnored = true;
#else
constexpr bool kCaseIgnored = false;
#endif

// LogPath is the program's directory too, as on many boards; the log list names a log that does
// not match ACTIVITY.*, as a SysOp's own list may.
struct BulletinPaths : nvtest::ProgramTest {
  std::string logs = dir.path;
  void SetUp() override {
    StartOn({2026, 12, 20});
    std::filesystem::create_directories(dir.File("sub"));
    std::filesystem::create_directories(dir.File("pub"));
    WriteFile(dir.File("ACTIVITY.1"), Crlf({std::string(40, '-')}));
    WriteFile(dir.File(kLogListName), Crlf({"ACTIVITY.1", "NODE2.LOG"}));
  }
  std::optional<BulletinClash> Find(const std::string& ansi, const std::string& html) {
    Settings settings;
    settings.log_path = " " + logs + " ";  // used without its blanks, as start-up uses it
    settings.ansi_bulletin_path = ansi;
    settings.html_bulletin_path = html;
    return FindBulletinClash(settings, program.program_dir);
  }
};

TEST_F(BulletinPaths, ClashingAndHarmlessPaths) {
  const std::string in_logs = logs + "/";
  const struct {
    const char* what;
    std::string ansi, html;
    const char* clash;         // what the clashing file is; nullptr: no clash
    const char* written_ends;  // the end of the file written that clashes
  } cases[] = {
      {"a listed log", in_logs + "ACTIVITY.1", "", "the activity log", "ACTIVITY.1"},
      {"a log not made yet", in_logs + "activity.7", "", "the activity log", "activity.7"},
      {"ACTIVITY alone", in_logs + "ACTIVITY", "", "the activity log", "ACTIVITY"},
      {"a log the list names", "", in_logs + "NODE2.LOG", "the activity log", "NODE2.LOG"},
      {"through ..", in_logs + "sub/../ACTIVITY.1", "", "the activity log", "ACTIVITY.1"},
      {"the server log", in_logs + "WILDCAT.LOG", "", "the server log", "WILDCAT.LOG"},
      {"the caller tally", in_logs + "NVUSERS.DAT", "", "NVTally's own file", "NVUSERS.DAT"},
      {"the door tally", "", in_logs + "NVGAMES.DAT", "NVTally's own file", "NVGAMES.DAT"},
      {"the configuration", in_logs + "NVTALLY.INI", "", "NVTally's own file", "NVTALLY.INI"},
      {"the editor's journal", in_logs + "NVEDIT.JNL", "", "NVTally's own file", "NVEDIT.JNL"},
      // whatever the program may write or set aside beside its logs
      {"a copy set aside", in_logs + "NVTRIM01.OLD", "", "NVTally's own file", "NVTRIM01.OLD"},
      {"a replacement's temporary file", "", in_logs + "NVTALLY.DAT.NEW", "NVTally's own file",
       "NVTALLY.DAT.NEW"},
      {"the trim's journal", in_logs + "NVTRIMA.JNL", "", "NVTally's own file", "NVTRIMA.JNL"},
      {"a save's journal", in_logs + "NVSAVE.JNL", "", "NVTally's own file", "NVSAVE.JNL"},
      {"the rewrite marks", "", in_logs + "NVREWRIT.MRK", "NVTally's own file", "NVREWRIT.MRK"},
      {"the listing command", in_logs + "CHECK.BAT", "", "NVTally's own file", "CHECK.BAT"},
      {"by its temporary file", in_logs + "WILDCAT", "", "NVTally's own file", "WILDCAT.NEW"},
      {"one bulletin for both", dir.File("pub/B"), dir.File("pub/B"), "the HTML bulletin", "pub/B"},
      {"the other's temporary file", dir.File("pub/B"), dir.File("pub/B.NEW"), "the HTML bulletin",
       "pub/B.NEW"},
      {"the other's temporary file, the other way", dir.File("pub/B.NEW"), dir.File("pub/B"),
       "the ANSI bulletin", "pub/B.NEW"},
      {"letter case", in_logs + "nvusers.dat", "", kCaseIgnored ? "NVTally's own file" : nullptr,
       "nvusers.dat"},
      // Harmless: the board's usual places, and names that only resemble the program's.
      {"two bulletins", dir.File("pub/NVTALLY.BBS"), dir.File("pub/NVTALLY.HTM"), nullptr, ""},
      {"beside the logs", in_logs + "NVTALLY.BBS", in_logs + "NVTALLY.HTM", nullptr, ""},
      {"an own file's name elsewhere", dir.File("pub/NVUSERS.DAT"), "", nullptr, ""},
      {"a log's name elsewhere", dir.File("pub/ACTIVITY.1"), "", nullptr, ""},
      {"not ACTIVITY.*", in_logs + "ACTIVITYX", in_logs + "XACTIVITY.1", nullptr, ""},
      {"a short path means none", "NUL", "NUL", nullptr, ""},
  };
  for (const auto& c : cases) {
    const std::optional<BulletinClash> clash = Find(c.ansi, c.html);
    if (!c.clash) {
      EXPECT_FALSE(clash.has_value()) << c.what << ": " << ClashText(*clash);
      continue;
    }
    ASSERT_TRUE(clash.has_value()) << c.what;
    EXPECT_STREQ(clash->what, c.clash) << c.what;
    EXPECT_TRUE(clash->written.ends_with(c.written_ends)) << c.what << ": " << clash->written;
  }
}

TEST_F(BulletinPaths, TheClashIsNamedInWords) {
  const std::string log = logs + "/ACTIVITY.1";
  std::optional<BulletinClash> clash = Find(log, "");
  ASSERT_TRUE(clash.has_value());
  EXPECT_EQ(ClashText(*clash), "the ANSI bulletin path " + QuotedPath(log) +
                                   " names the activity log " + QuotedPath(clash->other));
  EXPECT_EQ(host::ResolvedPath(clash->other), host::ResolvedPath(log));

  const std::string ansi = dir.File("pub/B"), html = dir.File("pub/B.NEW");
  clash = Find(ansi, html);
  ASSERT_TRUE(clash.has_value());
  EXPECT_EQ(ClashText(*clash), "the ANSI bulletin path " + QuotedPath(ansi) +
                                   " is written by way of " + QuotedPath(ansi + ".NEW") +
                                   ", which names the HTML bulletin " + QuotedPath(html));
}

// NVTALLY.INI lies beside the program, wherever the logs are.
TEST_F(BulletinPaths, TheConfigurationBesideTheProgram) {
  program.program_dir = dir.File("program");
  std::filesystem::create_directories(program.program_dir);
  const std::optional<BulletinClash> clash = Find(program.program_dir + "/NVTALLY.INI", "");
  ASSERT_TRUE(clash.has_value());
  EXPECT_STREQ(clash->what, "NVTally's own file");
  EXPECT_FALSE(Find(program.program_dir + "/NVTALLY.BBS", "").has_value());
}

// A batch run finds the clash before it reads a log: it writes neither bulletin, touches no log
// and no tally file, and says on one line what clashed.
TEST_F(BulletinPaths, ABatchRunGivenOneWritesNothingAndEndsWithStatus3) {
  const std::string log = logs + "/ACTIVITY.1";
  const std::string before = Crlf({std::string(40, '-'), "10:00 ANN [1] - TOWN on 12/20/26"});
  WriteFile(log, before);
  const std::string html = dir.File("pub/NVTALLY.HTM");
  WriteFile(dir.File(kConfigFileName), Crlf({"BBS", "", "HERE", logs, log, html, ""}));
  program.settings = Settings{};
  program.argument_text = "OUTPUT";
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunBatch(program), kExitNoConfiguration);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "nvtally: the ANSI bulletin path " + QuotedPath(log) + " names the activity log " +
                     QuotedPath(logs + "\\ACTIVITY.1") + "; no bulletin was written\n");
  EXPECT_EQ(ReadFile(log), before);
  EXPECT_FALSE(FileExists(html));
  EXPECT_FALSE(FileExists(dir.File(kCallerFileName)));
  EXPECT_FALSE(FileExists(dir.File(kDoorFileName)));
}

}  // namespace
}  // namespace nv
