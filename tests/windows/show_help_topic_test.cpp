#include "windows/show_help_topic.h"

#include <QAction>
#include <filesystem>

#include "support/fake_help_viewer.h"
#include "support/window_fixture.h"

namespace nv {
namespace {

using nvtest::WriteFile;

// The installed programs' directory with the bundled help file and the stand-in viewer, apart
// from the logs and from the BBS's own directory that holds NVTALLY.INI.
struct HelpRequest : nvtest::WindowTest {
  std::string install_dir, logs, arguments;
  void SetUp() override {
    WindowTest::SetUp();
    install_dir = dir.File("installed");
    logs = dir.File("logs");
    std::filesystem::create_directories(install_dir);
    std::filesystem::create_directories(logs);
    // Differs from install_dir, so looking here for the bundled file would fail the tests.
    program.program_dir = dir.File("instance");
    program.install_dir = install_dir;
    program.settings.log_path = logs;
    WriteFile(install_dir + "/NVTALLY.HLP", "bundled");
    arguments = nvtest::InstallFakeHelpViewer(install_dir);
  }
};

TEST_F(HelpRequest, TheLogDirectorysFileFirstThenTheBundledOne) {
  // Compared as text: the lookup joins the name with a backslash, though the fixture writes the
  // file with a slash.
  const std::string bundled = install_dir + "\\NVTALLY.HLP";
  EXPECT_EQ(HelpFilePath(program.settings.log_path, program.install_dir),
            bundled);  // before the first Save: none among the logs
  WriteFile(logs + "/NVTALLY.HLP", "the SysOp's");
  EXPECT_EQ(HelpFilePath(program.settings.log_path, program.install_dir), logs + "\\NVTALLY.HLP");
  // The copy in logs still exists, so getting the bundled path shows that an empty setting skips
  // it.
  program.settings.log_path = "";
  EXPECT_EQ(HelpFilePath(program.settings.log_path, program.install_dir), bundled);
  // A changed log path counts at the next request.
  const std::string other = dir.File("other logs");
  std::filesystem::create_directories(other);
  WriteFile(other + "/NVTALLY.HLP", "other");
  program.settings.log_path = other;
  EXPECT_EQ(HelpFilePath(program.settings.log_path, program.install_dir), other + "\\NVTALLY.HLP");
}

TEST_F(HelpRequest, ContentsStartsTheViewerAtTheIntroductionAndLeavesTheWindowAlone) {
  WriteFile(logs + "/NVTALLY.HLP", "the SysOp's");
  Action("contentsAction")->trigger();
  // The viewer receives forward slashes, unlike the lookup's result.
  EXPECT_EQ(nvtest::ViewerArguments(arguments),
            (std::vector<std::string>{logs + "/NVTALLY.HLP", "Introduction"}));
  EXPECT_TRUE(form->isEnabled());
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(HelpRequest, AViewerThatCannotStartIsTold) {
  std::filesystem::remove(install_dir + "/nvtally-help");
  Action("contentsAction")->trigger();
  // Stops here if nothing was shown, before shown[0] is read.
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text,
            "The help viewer " + install_dir + "/nvtally-help cannot be started.");
  EXPECT_EQ(messages.shown[0].icon, Icon::Exclamation);
  EXPECT_TRUE(form->isEnabled());
}

}  // namespace
}  // namespace nv
