// What only a real display shows: the frames a window manager puts round the windows, which
// window stands in front, which has the keys. One X server and window manager serve the whole
// run; where they cannot be started the run is skipped and says why.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/host.h"
#include "support/window_fixture.h"
#include "support/x_display.h"
#include "widgets/ansi_text.h"
#include "widgets/centre_on_screen.h"
#include "widgets/twips.h"
#include "windows/editor_window.h"
#include "windows/main_window.h"

namespace nv {
namespace {

const nvtest::XDisplay* g_display = nullptr;

// Whether the outer frame stands where the centring rule puts it, to the pixel.
bool Centred(const QWidget& window, int offset_twips) {
  const QRect outer = window.frameGeometry();
  const QRect screen = window.screen()->geometry();
  const int top = Pixels((screen.height() * kTwipsPerPixel - offset_twips) / 2 -
                         outer.height() * kTwipsPerPixel / 2);
  const int left = Pixels((screen.width() - outer.width()) * kTwipsPerPixel / 2);
  return std::abs(outer.top() - top) <= 1 && std::abs(outer.left() - left) <= 1;
}

// The window manager answers in its own time; a window is given a few seconds to get there.
bool BecomesCentred(const QWidget& window, int offset_twips) {
  return QTest::qWaitFor([&] { return Centred(window, offset_twips); }, 3000);
}

// The program's windows as the window manager stacks them, back to front.
std::vector<WId> Stacking() {
  std::vector<WId> ids;
  const std::string list = nvtest::RunOn(*g_display, "xprop -root _NET_CLIENT_LIST_STACKING");
  for (size_t at = list.find("0x"); at != std::string::npos; at = list.find("0x", at + 2))
    ids.push_back(std::stoul(list.substr(at), nullptr, 16));
  return ids;
}

bool InFrontOf(const QWidget& front, const QWidget& back) {
  const std::vector<WId> ids = Stacking();
  const auto f = std::find(ids.begin(), ids.end(), front.winId());
  const auto b = std::find(ids.begin(), ids.end(), back.winId());
  return f != ids.end() && b != ids.end() && f > b;
}

// A real click of the mouse, through the X server and the window manager.
void ClickAt(const QPoint& at) {
  nvtest::RunOn(*g_display, "xdotool mousemove " + std::to_string(at.x()) + " " +
                                std::to_string(at.y()) + " click 1");
}

using WindowManager = nvtest::WindowTest;

TEST_F(WindowManager, TheDisplayCheckFindsALiveServer) {
  EXPECT_TRUE(host::HasDisplay()) << g_display->name;
}

// Centred before their first showing, as start-up and the Options menu centre them: once up,
// the frames the window manager drew are centred, title bar and all.
TEST_F(WindowManager, WindowsStandCentredByTheirOuterFrame) {
  CentreOnScreen(*form, 0);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  EXPECT_TRUE(BecomesCentred(*form, 0)) << form->frameGeometry().y();
  EXPECT_GT(form->frameGeometry().height(), form->height());  // a real frame

  Action("setupAction")->trigger();
  QWidget& dialog = *form->setupDialog();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_TRUE(BecomesCentred(dialog, 60)) << dialog.frameGeometry().y();
  form->setupDialog()->close();
  form->hide();
}

// The SysOp clicks the greyed main window beside a window that keeps it disabled: that window
// stays in front of it and keeps the keys.
TEST_F(WindowManager, AWindowOverTheDisabledMainWindowStaysInFront) {
  CentreOnScreen(*form, 0);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  const struct {
    const char* name;
    std::function<QWidget&(MainWindow&)> open;
  } windows[] = {
      {"setup dialog",
       [](MainWindow& f) -> QWidget& {
         nvtest::Child<QAction>(f, "setupAction")->trigger();
         return *f.setupDialog();
       }},
      {"About box",
       [](MainWindow& f) -> QWidget& {
         nvtest::Child<QAction>(f, "aboutAction")->trigger();
         return *f.aboutBox();
       }},
      {"editor",
       [](MainWindow& f) -> QWidget& {
         nvtest::Child<QAction>(f, "editLogsAction")->trigger();
         return *f.editor();
       }},
  };
  nvtest::WriteFile(dir.File("ACTIVITY.1"), "");
  form->SetLogFileChooser([this](QWidget&) { return FromAnsi(dir.File("ACTIVITY.1")); });
  for (const auto& w : windows) {
    QWidget& window = w.open(*form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << w.name;
    ASSERT_FALSE(form->isEnabled());
    const QRect main = form->frameGeometry();
    ClickAt(QPoint(main.left() + 12, main.center().y()));  // on the list, left of the window
    EXPECT_TRUE(QTest::qWaitFor([&] { return InFrontOf(window, *form); }, 3000)) << w.name;
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 3000))
        << w.name;
    window.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isEnabled(); }, 3000)) << w.name;
  }
  form->hide();
}

}  // namespace
}  // namespace nv

// Exits with 77, which CTest reports as skipped, when no display can be had.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const nvtest::XDisplay display;
  if (display.name.empty()) {
    std::printf("Skipped: %s\n", display.missing.c_str());
    return 77;
  }
  setenv("DISPLAY", display.name.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  unsetenv("WAYLAND_DISPLAY");
  nv::g_display = &display;
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  return RUN_ALL_TESTS();
}
