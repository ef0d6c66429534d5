/*
 * Checks which help file a request opens and what happens when the viewer is started. Some steps
 * ask HelpFilePath directly; others trigger the Contents action and then look at the arguments the
 * viewer was given, the messages shown and whether the window is still enabled.
 */
#include "ui/show_help_topic.h"

#include <QAction>
#include <filesystem>

#include "fake_help_viewer.h"
#include "window_fixture.h"

namespace nv {
namespace {

using nvtest::WriteFile;

// A program directory with the bundled help file and the stand-in viewer, apart from the logs.
struct HelpRequest : nvtest::WindowTest {
  std::string program_dir, logs, arguments;
  // The base setup runs first, so the two paths set here stand over whatever it put into
  // `program`.
  void SetUp() override {
    WindowTest::SetUp();
    program_dir = dir.File("program");
    logs = dir.File("logs");
    std::filesystem::create_directories(program_dir);
    std::filesystem::create_directories(logs);
    program.program_dir = program_dir;
    program.settings.log_path = logs;
    WriteFile(program_dir + "/NVTALLY.HLP", "bundled");
    arguments = nvtest::InstallFakeHelpViewer(program_dir);
  }
};

TEST_F(HelpRequest, TheLogDirectorysFileFirstThenTheBundledOne) {
  const std::string bundled = program_dir + "\\NVTALLY.HLP";
  EXPECT_EQ(HelpFilePath(program), bundled);  // before the first Save: none among the logs
  WriteFile(logs + "/NVTALLY.HLP", "the SysOp's");
  EXPECT_EQ(HelpFilePath(program), logs + "\\NVTALLY.HLP");
  // An empty log path falls back to the bundled file, even with the other still in `logs`.
  program.settings.log_path = "";
  EXPECT_EQ(HelpFilePath(program), bundled);
  // A changed log path counts at the next request.
  const std::string other = dir.File("other logs");
  std::filesystem::create_directories(other);
  WriteFile(other + "/NVTALLY.HLP", "other");
  program.settings.log_path = other;
  EXPECT_EQ(HelpFilePath(program), other + "\\NVTALLY.HLP");
}

TEST_F(HelpRequest, ContentsStartsTheViewerAtTheIntroductionAndLeavesTheWindowAlone) {
  WriteFile(logs + "/NVTALLY.HLP", "the SysOp's");
  form->Contents->trigger();
  // The viewer gets the path with a forward slash, where HelpFilePath joins with a backslash.
  EXPECT_EQ(nvtest::ViewerArguments(arguments),
            (std::vector<std::string>{logs + "/NVTALLY.HLP", "Introduction"}));
  EXPECT_TRUE(form->window->isEnabled());
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(HelpRequest, AViewerThatCannotStartIsTold) {
  std::filesystem::remove(program_dir + "/nvtally-help");
  form->Contents->trigger();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text,
            "The help viewer " + program_dir + "/nvtally-help cannot be started.");
  EXPECT_EQ(messages.shown[0].icon, Icon::Exclamation);
  EXPECT_TRUE(form->window->isEnabled());
}

}  // namespace
}  // namespace nv
