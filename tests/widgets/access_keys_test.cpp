// The setup dialog driven by keys as the window system gives them (Qt's test library), beside the
// window tests that need none.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "core/startup.h"
#include "support/setup_dialog_controls.h"
#include "support/window_fixture.h"
#include "widgets/ansi_text.h"
#include "windows/setup_dialog.h"

namespace nv {
namespace {

using nvtest::Box;
using nvtest::FileExists;
using nvtest::HelpAction;
using nvtest::Label;
using nvtest::QuitButton;
using nvtest::SaveButton;
using SetupDialogKeys = nvtest::WindowTest;

// Alt+S saves and Alt+Q quits from anywhere in the dialog; Enter presses the button that has the
// focus, and saves nothing from a box; Alt+H and the menu bar's keys choose Setup Help.
TEST_F(SetupDialogKeys, AccessKeysAndEnterPressTheButtons) {
  const struct {
    const char* what;
    int focus;  // the row whose box has the focus, or 7 for Save, 8 for Quit
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool saved, closed;
  } cases[] = {
      {"Alt+S in a box", 0, Qt::Key_S, Qt::AltModifier, true, true},
      {"Alt+S on Save", 7, Qt::Key_S, Qt::AltModifier, true, true},
      {"Alt+Q", 3, Qt::Key_Q, Qt::AltModifier, false, true},
      {"Enter on Save", 7, Qt::Key_Return, Qt::NoModifier, true, true},
      {"Enter on Quit", 8, Qt::Key_Return, Qt::NoModifier, false, true},
      {"Enter in a box", 2, Qt::Key_Return, Qt::NoModifier, false, false},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(dir.File(kConfigFileName));
    const std::unique_ptr<SetupDialog> f = nvtest::MenuSetupDialog(program);
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get())) << c.what;
    QWidget* focus = c.focus == 7   ? SaveButton(*f)
                     : c.focus == 8 ? static_cast<QWidget*>(QuitButton(*f))
                                    : Box(*f, c.focus);
    focus->setFocus();
    QTest::keyClick(focus, c.key, c.modifiers);
    // A press comes after its short animation; a press that should not come is given as long.
    const bool closed = QTest::qWaitFor([&] { return !f->isVisible(); }, 300);
    EXPECT_EQ(FileExists(dir.File(kConfigFileName)), c.saved) << c.what;
    EXPECT_EQ(closed, c.closed) << c.what;
    f->close();
  }

  // Setup Help by its own key, and through the menu bar: Alt alone, then Enter.
  const std::unique_ptr<SetupDialog> f = nvtest::MenuSetupDialog(program);
  EXPECT_EQ(ToAnsi(HelpAction(*f)->text()), "Setup &Help");
  int help = 0;
  QObject::connect(HelpAction(*f), &QAction::triggered, [&help] { ++help; });
  f->show();
  f->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
  QTest::keyClick(Box(*f, 0), Qt::Key_H, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return help == 1; }, 300));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Alt);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(help, 2);
}

}  // namespace
}  // namespace nv
