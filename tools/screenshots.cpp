// nvtally_screenshots: the pictures of the windows for the SysOp's guide, taken from the real
// start-up on a sample day, on a board whose logs lie in C:\WILDCAT\LOGS as on a SysOp's machine
// (a directory of that name below a temporary one, the working directory while it runs).
// tools/screenshots runs it under a window manager of its own, so that the pictures show the
// windows as the SysOp meets them, title bars and all. It is built on the window tests' fixture,
// each picture a case of its own, but it checks nothing: it is no test and CTest does not run it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "support/window_fixture.h"
#include "support/window_test_main.h"
#include "viewers/caller_details.h"
#include "viewers/server_log.h"
#include "widgets/ansi_text.h"
#include "windows/editor_window.h"
#include "windows/help_viewer.h"
#include "windows/window_start_up.h"

namespace nv {
namespace {

using nvtest::Crlf;
using nvtest::WriteFile;

// Framed by a window manager, a window is taken from the screen with its frame; without one, as
// it draws itself.
void Save(QWidget& window, const std::string& dir, const char* name) {
  EXPECT_TRUE(nvtest::WaitFor([&] { return window.windowHandle()->isExposed(); })) << name;
  nvtest::WaitFor([] { return false; }, 300);  // the frame, the place and the painting settle
  const QRect frame = window.frameGeometry();
  const QPixmap picture =
      frame.size() != window.size()
          ? window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
          : window.grab();
  EXPECT_TRUE(picture.save(FromAnsi(dir + "/" + name))) << name;
}

const char* const kLogPath = "C:\\WILDCAT\\LOGS";

struct Screenshots : nvtest::WindowTest {
  std::string out = std::getenv("NVTALLY_SCREENSHOT_DIR");
  std::filesystem::path before = std::filesystem::current_path();
  void SetUp() override {
    out = std::filesystem::absolute(out).string();
    WindowTest::SetUp();
    std::filesystem::current_path(dir.path);
    std::filesystem::create_directories("C:/WILDCAT/LOGS");
    program.settings.log_path = kLogPath;
  }
  void TearDown() override {
    WindowTest::TearDown();
    std::filesystem::current_path(before);
  }
  static std::string Log(const char* name) { return std::string("C:/WILDCAT/LOGS/") + name; }
};

TEST_F(Screenshots, MainWindowAndSetupDialog) {
  const std::string sep(40, '-');
  WriteFile(dir.File("NVTALLY.INI"),
            Crlf({"The Wildcat's Den", "Pat Sysop", "SomeWhere, USA", kLogPath,
                  "C:\\WILDCAT\\DISPLAY\\NVTALLY.BBS", "C:\\WILDCAT\\HTML\\nvtally.html", "7"}));
  WriteFile(Log("NVTALLY.ACT"), Crlf({"ACTIVITY.1", "ACTIVITY.2"}));
  WriteFile(
      Log("ACTIVITY.1"),
      Crlf({sep, "08:12 JOHN DOE [12] - DALLAS, TEXAS on 3/20/97", "08:15 Wrote message to ALL",
            "08:20 Door - TRADEWARS                Running door", "08:41 Signed off", sep,
            "13:30 MARY JANE [3] - BOSTON, MA on 3/20/97", "13:31 File DOOMSDAY.ZIP downloaded",
            "13:35 Door - LORD                     Running door", "13:36 Run client program",
            "14:10 Signed off", sep, "19:02 JOHN DOE [12] - DALLAS, TEXAS on 3/20/97",
            "19:05 Door - TRADEWARS                Running door", "19:30 Signed off", sep, ""}));
  WriteFile(Log("ACTIVITY.2"),
            Crlf({sep, "10:47 SYSOP [0] - on locally 3/20/97", "10:50 File NEWS.TXT uploaded",
                  "11:05 Signed off", sep, "16:20 ED SMITH [44] - PORTLAND, OR on 3/20/97",
                  "16:22 Door - LORD                     Running door",
                  "16:25 Wrote message to SYSOP", "16:58 Signed off", sep, ""}));
  ASSERT_EQ(RunWindowStartUp(*form), std::nullopt);
  form->show();
  Save(*form, out, "main-window.png");

  Action("followAction")->setChecked(true);
  QLabel* follow_status = nvtest::Child<QLabel>(*form, "followStatus");
  EXPECT_TRUE(nvtest::WaitFor(
      [&] { return follow_status->text().startsWith(QStringLiteral("Updated ")); }));
  Save(*form, out, "following.png");
  Action("followAction")->setChecked(false);

  Button("gameStatsButton")->click();
  Save(*form, out, "game-stats.png");

  Button("callerStatsButton")->click();
  Action("setupAction")->trigger();
  Save(*form->setupDialog(), out, "setup-dialog.png");
  form->setupDialog()->close();
  form->hide();
}

TEST_F(Screenshots, Viewers) {
  const std::string sep(40, '-');
  WriteFile(Log("WILDCAT.LOG"),
            Crlf({"3/19/97 23:58:40 Server stopped by SysOp", "3/20/97 00:00:05 Server started",
                  "3/20/97 00:00:07 Node 1: ready", "3/20/97 03:00:00 Message base pack started",
                  "3/20/97 03:04:12 Message base pack finished, 212 messages removed",
                  "3/20/97 08:12:31 Node 2: running door TRADEWARS",
                  "3/20/97 19:30:02 server stopped for nightly backup",
                  "3/20/97 19:41:55 Server started"}));
  WriteFile(Log("NVTALLY.ACT"), Crlf({"ACTIVITY.1", "ACTIVITY.2"}));
  WriteFile(
      Log("ACTIVITY.1"),
      Crlf({sep, "08:12 JOHN DOE [12] - DALLAS, TEXAS on 3/20/97", "08:15 Wrote message to ALL",
            "08:20 Door - TRADEWARS                Running door", "08:41 Signed off", sep}));
  WriteFile(Log("ACTIVITY.2"),
            Crlf({sep, "19:02 JOHN DOE [12] - DALLAS, TEXAS on 3/20/97",
                  "19:05 File DOOMSDAY.ZIP downloaded", "19:30 Signed off", sep}));
  form->show();
  Button("serverLogButton")->click();
  Save(*form->viewer().window(), out, "server-log-viewer.png");
  form->viewer().window()->close();
  QApplication::processEvents();

  OpenCallerDetails(ReadingOf(program), program.tally, form->viewer(),
                    "08:12 JOHN DOE                 DALLAS, TEXAS             50  2  1  1  1  0",
                    DetailsTrigger::DoubleClick);
  Save(*form->viewer().window(), out, "caller-details-viewer.png");
  form->viewer().window()->close();
  form->hide();
}

TEST_F(Screenshots, AboutBoxAndHelpViewer) {
  form->show();
  Action("aboutAction")->trigger();
  Save(*form->aboutBox(), out, "about-box.png");
  form->aboutBox()->close();
  form->hide();

  HelpViewer viewer;
  viewer.OpenHelp(NVTALLY_HELP_FILE, "Setup");
  viewer.show();
  Save(viewer, out, "help-setup.png");
  viewer.hide();
}

TEST_F(Screenshots, Editor) {
  const std::string sep(40, '-');
  const std::string log = Log("ACTIVITY.1");
  WriteFile(
      log, Crlf({sep, "08:12 JOHN DOE [12] - DALLAS, TEXAS on 3/20/97",
                 "08:15 Wrote message to ALL", "08:20 Door - TRADEWARS                Running door",
                 "08:41 Signed off", sep, "13:30 MARY JANE [3] - BOSTON, MA on 3/20/97",
                 "13:31 File DOOMSDAY.ZIP downloaded", "14:10 Signed off", sep}));
  form->show();
  // The editor's launch makes the log directory the working directory: a "C:" there leads back,
  // so the log keeps the name the SysOp would pick in the dialog.
  std::filesystem::create_directory_symlink(std::filesystem::absolute("C:"), "C:/WILDCAT/LOGS/C:");
  form->SetLogFileChooser(
      [](QWidget&) { return FromAnsi(std::string(kLogPath) + "\\ACTIVITY.1"); });
  Action("editLogsAction")->trigger();
  ASSERT_TRUE(form->editor());
  Save(*form->editor(), out, "editor.png");
  form->editor()->close();
  form->hide();
}

}  // namespace
}  // namespace nv

int main(int argc, char** argv) {
  if (!std::getenv("NVTALLY_SCREENSHOT_DIR")) {
    std::fprintf(stderr, "usage: NVTALLY_SCREENSHOT_DIR=DIRECTORY nvtally_screenshots\n");
    return 2;
  }
  return nvtest::RunWindowTests(argc, argv);
}
