/*
 * Checks how the configuration is read, how the argument text chooses the kind of run, and in
 * which order the start-up takes its steps. The dialogs and the work of each mode are replaced by
 * callbacks that note their names in steps_taken, so a test compares one list with the expected
 * order. RunStartUp gives no value when the program goes on to its main window, and an exit code
 * when the run ends there.
 */
#include "core/startup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/today_key.h"
#include "core/work_files.h"
#include "support/program_test.h"
#include "support/start_up_steps.h"
#include "support/temp_dir.h"

namespace nv {
namespace {

using nvtest::Crlf;
using nvtest::WriteFile;

// Blanks are kept as they stand, in the path and in the days too, and the days stay text. Lines
// after the seventh are not kept, so writing the settings out again gives seven lines. A file with
// fewer lines leaves the remaining settings empty.
TEST(Settings, SevenLinesAsStored) {
  nvtest::TempDir dir;
  WriteFile(dir.File(kConfigFileName),
            Crlf({" My BBS ", "Sy Sop", "", "C:\\BBS\\LOGS ", "a", "b", " 7", "extra", "more"}));
  const Settings s = LoadSettings(dir.path);
  EXPECT_EQ(s.bbs_name, " My BBS ");
  EXPECT_EQ(s.sysop_name, "Sy Sop");
  EXPECT_EQ(s.default_from, "");
  EXPECT_EQ(s.log_path, "C:\\BBS\\LOGS ");
  EXPECT_EQ(s.trim_days, " 7");
  EXPECT_EQ(FormatSettings(s), Crlf({" My BBS ", "Sy Sop", "", "C:\\BBS\\LOGS ", "a", "b", " 7"}));

  WriteFile(dir.File(kConfigFileName), Crlf({"BBS", "SYSOP", "FROM", "/logs"}));
  const Settings four = LoadSettings(dir.path);
  EXPECT_EQ(four.log_path, "/logs");
  EXPECT_EQ(four.ansi_bulletin_path, "");
  EXPECT_EQ(four.trim_days, "");
}

// Both tests ignore case but treat outer blanks differently. The batch test wants exactly OUTPUT,
// while the trimmer test also recognises it with blanks around it. So "OUTPUT " is neither a batch
// run nor one that trims. A blank inside the word makes it another text, and the logs are trimmed.
TEST(RunModes, TheTwoTestsOnTheArgumentText) {
  const struct {
    const char* text;
    bool trims, batch;
  } cases[] = {
      {"OUTPUT", false, true},   {"output", false, true},   {"OutPut", false, true},
      {"OUTPUT ", false, false}, {" output", false, false}, {"", true, false},
      {"OUTPUTS", true, false},  {"OUT PUT", true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrimmerTest(c.text), c.trims) << '"' << c.text << '"';
    EXPECT_EQ(BatchTest(c.text), c.batch) << '"' << c.text << '"';
  }
}

struct StartUpTest : nvtest::ProgramTest {
  std::vector<std::string> steps_taken;
  nvtest::TestStartUpSteps steps;
  ModeSteps mode;

  void SetUp() override {
    StartOn({2026, 12, 20});
    // The key is emptied so that the tests can see the start-up make it from the date.
    program.today_key.clear();
    steps.setup_dialog = [&](Program&) {
      steps_taken.push_back("setup");
      // The count covers every step, not only the dialogs, so this works only while the dialog is
      // the first thing noted. The first showing returns true without saving, and the start-up
      // must then ask again.
      if (steps_taken.size() == 2) {  // saved on the second showing
        WriteFile(dir.File(kConfigFileName), Crlf({"BBS", "", "", dir.path, "", "", "7"}));
      }
      return true;
    };
    mode.trim_logs = [&](Program&) { steps_taken.push_back("trim"); };
    mode.centre_main_window = [&] { steps_taken.push_back("centre"); };
    mode.write_bulletins = [&](Program& p) {
      steps_taken.push_back("bulletins " + p.today_key);
      // In a batch run this value comes back as the result of RunStartUp, so 42 shows that it is
      // passed on unchanged.
      return 42;
    };
    mode.fill_main_window = [&](Program& p) {
      steps_taken.push_back("fill " + p.settings.trim_days);
    };
  }
};

// "fill 7" shows that the settings saved by the second dialog were loaded before the main window
// was filled.
TEST_F(StartUpTest, FirstStartShowsTheSetupDialogUntilSaved) {
  EXPECT_EQ(RunStartUp(program, steps, mode), std::nullopt);
  EXPECT_EQ(steps_taken, (std::vector<std::string>{"setup", "setup", "trim", "centre", "fill 7"}));
  EXPECT_EQ(program.today_key, "12/20/26");
}

TEST_F(StartUpTest, BatchRunsNeverTrimAndEndWithTheBulletins) {
  WriteFile(dir.File(kConfigFileName), Crlf({"BBS", "", "", dir.path, "", "", "7"}));
  WriteFile(dir.File(kLogListName), "");
  program.argument_text = "output";
  EXPECT_EQ(RunStartUp(program, steps, mode), 42);
  EXPECT_EQ(steps_taken, (std::vector<std::string>{"centre", "bulletins 12/20/26"}));

  steps_taken.clear();
  program.argument_text = "OUTPUT ";  // interactive, but still not trimmed
  EXPECT_EQ(RunStartUp(program, steps, mode), std::nullopt);
  EXPECT_EQ(steps_taken, (std::vector<std::string>{"centre", "fill 7"}));
}

// The replaced dialog notes nothing, so steps_taken holds only the second run. That run trims and
// centres, then fails at the caller file, which is a directory, and the window is never filled.
TEST_F(StartUpTest, GivingUpTheSetupOrAParserFailureEndsTheRun) {
  steps.setup_dialog = [](Program&) { return false; };
  EXPECT_EQ(RunStartUp(program, steps, mode), kExitNoConfiguration);

  WriteFile(dir.File(kConfigFileName), Crlf({"BBS", "", "", dir.path, "", "", ""}));
  std::filesystem::create_directory(dir.File(kCallerFileName));
  WriteFile(dir.File("NVTALLY.ACT"), "ACTIVITY.1\r\n");
  WriteFile(dir.File("ACTIVITY.1"),
            Crlf({std::string(40, '-'), "10:00 ANN [1] - PLACE on 12/20/26", ""}));
  EXPECT_EQ(RunStartUp(program, steps, mode), kExitParserFailure);
  EXPECT_EQ(steps_taken, (std::vector<std::string>{"trim", "centre"}));
  ASSERT_EQ(messages.shown.size(), 1u);
}

// Blanks around the log path name no directory: the files are found in the path without them.
// A configuration that cannot be read, or has no log path, goes back to the SysOp.
TEST_F(StartUpTest, TheLogPathWithoutBlanksAndAConfigurationWithoutOne) {
  WriteFile(dir.File(kConfigFileName), Crlf({"BBS", "", "", "  " + dir.path + " ", "", "", "7"}));
  WriteFile(dir.File(kLogListName), "ACTIVITY.1\r\n");
  WriteFile(dir.File("ACTIVITY.1"),
            Crlf({std::string(40, '-'), "10:00 ANN [1] - PLACE on 12/20/26", ""}));
  EXPECT_EQ(RunStartUp(program, steps, mode), std::nullopt);
  EXPECT_EQ(program.settings.log_path, dir.path);
  EXPECT_TRUE(program.scan.Complete());
  EXPECT_TRUE(nvtest::FileExists(dir.File(kCallerFileName)));
  // The test starts the program a second time on the same object, so the tally files and the run
  // lock of the first start are given up before that.
  CloseEveryFile(program);
  host::Close(program.run_lock);

  std::vector<host::IoError> told;
  // The error tells an unreadable file from one that was read but lacks a log path. Here it is
  // None both times, because the file holds only a blank path. Returning true has the start-up
  // look at the configuration again.
  steps.bad_configuration = [&](Program&, host::IoError error) {
    told.push_back(error);
    if (told.size() == 2) {  // set up again on the second showing
      WriteFile(dir.File(kConfigFileName), Crlf({"BBS", "", "", dir.path, "", "", "7"}));
    }
    return true;
  };
  WriteFile(dir.File(kConfigFileName), Crlf({"BBS", "", "", " ", "", "", "7"}));
  EXPECT_EQ(RunStartUp(program, steps, mode), std::nullopt);
  EXPECT_EQ(told, (std::vector<host::IoError>{host::IoError::None, host::IoError::None}));
  // Without this callback an empty configuration file ends the run with kExitNoConfiguration.
  steps.bad_configuration = nullptr;
  WriteFile(dir.File(kConfigFileName), "");
  EXPECT_EQ(RunStartUp(program, steps, mode), kExitNoConfiguration);
}

}  // namespace
}  // namespace nv
