// The setup dialog driven by keys as the window system gives them (Qt's test library), beside the
// window tests that need none.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "core/startup.h"
#include "support/window_fixture.h"
#include "widgets/ansi_text.h"
#include "windows/setup_dialog.h"

namespace nv {
namespace {

using nvtest::FileExists;
using SetupDialogKeys = nvtest::WindowTest;

// Alt+S saves, though the menu bar's "&Setup Help" shows the same letter; Enter presses the
// button that has the focus, and saves nothing from a box; the menu bar keeps its keys.
TEST_F(SetupDialogKeys, AccessKeysAndEnterPressTheButtons) {
  const struct {
    const char* what;
    int focus;  // the row whose box has the focus, or 7 for Save
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool saved, closed;
  } cases[] = {
      {"Alt+S in a box", 0, Qt::Key_S, Qt::AltModifier, true, true},
      {"Alt+S on Save", 7, Qt::Key_S, Qt::AltModifier, true, true},
      {"Alt+Q", 3, Qt::Key_Q, Qt::AltModifier, false, true},
      {"Enter on Save", 7, Qt::Key_Return, Qt::NoModifier, true, true},
      {"Enter in a box", 2, Qt::Key_Return, Qt::NoModifier, false, false},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(dir.File(kConfigFileName));
    const std::unique_ptr<SetupDialog> f = BuildSetupDialog(program, false, {});
    f->window->show();
    f->window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f->window.get())) << c.what;
    QWidget* focus = c.focus == 7 ? static_cast<QWidget*>(f->saveButton) : f->boxes[c.focus];
    focus->setFocus();
    QTest::keyClick(focus, c.key, c.modifiers);
    // A press comes after its short animation; a press that should not come is given as long.
    const bool closed = QTest::qWaitFor([&] { return !f->window->isVisible(); }, 300);
    EXPECT_EQ(FileExists(dir.File(kConfigFileName)), c.saved) << c.what;
    EXPECT_EQ(closed, c.closed) << c.what;
    f->window->close();
  }

  // The menu bar is still there for the keys: Alt alone, then Enter, chooses Setup Help.
  const std::unique_ptr<SetupDialog> f = BuildSetupDialog(program, false, {});
  EXPECT_EQ(ToAnsi(f->setupHelpAction->text()), "&Setup Help");
  int help = 0;
  QObject::connect(f->setupHelpAction, &QAction::triggered, [&help] { ++help; });
  f->window->show();
  f->window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f->window.get()));
  QTest::keyClick(f->boxes[0], Qt::Key_Alt);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(help, 1);
}

}  // namespace
}  // namespace nv
