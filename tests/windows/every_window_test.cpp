// What every window of the program has in common: its icon, the fixed-pitch font in its lists,
// no two controls on view together that answer to the same Alt key, and what a screen reader
// meets: a window or a dialog, lists that say what they list, boxes and buttons by their captions.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <map>

#include "support/setup_dialog_controls.h"
#include "support/window_fixture.h"
#include "widgets/ansi_text.h"
#include "widgets/fixed_font.h"
#include "widgets/program_icon.h"
#include "windows/editor_window.h"
#include "windows/help_viewer.h"
#include "windows/setup_dialog.h"
#include "windows/viewer_window.h"

namespace nv {
namespace {

// Each Alt key of the window, with the captions that use it.
std::map<QChar, std::vector<std::string>> AccessKeys(QWidget& window) {
  std::map<QChar, std::vector<std::string>> keys;
  const auto add = [&](const QString& caption) {
    const QKeySequence key = QKeySequence::mnemonic(caption);
    if (!key.isEmpty()) keys[QChar(key[0].key()).toUpper()].push_back(ToAnsi(caption));
  };
  const auto on_view = [&](const QWidget* w) { return w->isVisibleTo(&window); };
  for (const QAbstractButton* b : window.findChildren<QAbstractButton*>())
    if (on_view(b)) add(b->text());
  for (const QLabel* l : window.findChildren<QLabel*>())
    if (on_view(l) && l->buddy()) add(l->text());
  for (const QGroupBox* g : window.findChildren<QGroupBox*>())
    if (on_view(g)) add(g->title());
  for (const QMenuBar* bar : window.findChildren<QMenuBar*>())
    for (const QAction* a : bar->actions()) add(a->text());
  for (const QTabWidget* tabs : window.findChildren<QTabWidget*>())
    if (on_view(tabs))
      for (int i = 0; i < tabs->count(); ++i) add(tabs->tabText(i));
  return keys;
}

std::vector<std::string> Clashes(QWidget& window) {
  std::vector<std::string> clashes;
  for (const auto& [key, captions] : AccessKeys(window)) {
    if (captions.size() < 2) continue;
    std::string line = std::string(1, static_cast<char>(key.unicode())) + ":";
    for (const std::string& c : captions) line += " " + c;
    clashes.push_back(line);
  }
  return clashes;
}

// The main window with the editor open on an empty log, its file dialog answered at once.
struct EveryWindow : nvtest::WindowTest {
  Editor& OpenEditor() {
    nvtest::WriteFile(dir.File("ACTIVITY.1"), "");
    form->SetLogFileChooser([this](QWidget&) { return FromAnsi(dir.File("ACTIVITY.1")); });
    Action("editLogsAction")->trigger();
    return *form->editor();
  }
};

TEST_F(EveryWindow, CarriesTheIconAndTheFixedFont) {
  Action("aboutAction")->trigger();
  ViewerWindow viewer(form.get());
  viewer.Show();
  const std::unique_ptr<SetupDialog> setup = nvtest::MenuSetupDialog(program);
  HelpViewer help;
  form->show();
  Editor& editor = OpenEditor();
  const QList<QSize> sizes = ProgramIcon().availableSizes();
  const std::vector<QWidget*> windows = {form.get(), form->aboutBox(), viewer.window(), setup.get(),
                                         &help,      &editor};
  for (const QWidget* window : windows)
    EXPECT_EQ(window->windowIcon().availableSizes(), sizes) << ToAnsi(window->windowTitle());
  const std::vector<QWidget*> columns = {CallerList(),
                                         Panel("headerPanel"),
                                         Panel("totalsPanel"),
                                         nvtest::Child<QListView>(*viewer.window(), "lineList"),
                                         nvtest::Child<QLabel>(*viewer.window(), "headerPanel"),
                                         nvtest::Child<QPlainTextEdit>(editor, "textEdit")};
  for (const QWidget* lines : columns)
    EXPECT_EQ(lines->font(), FixedFont()) << lines->metaObject()->className();
  form->aboutBox()->close();
  editor.close();
  form->hide();
}

// A plain widget as a window reaches a screen reader as a nameless filler.
TEST_F(EveryWindow, IsAWindowOrADialogWithNamedControls) {
  // The main window's list is named by the report it shows.
  const auto name = [&] {
    return ToAnsi(QAccessible::queryAccessibleInterface(CallerList())->text(QAccessible::Name));
  };
  EXPECT_EQ(name(), "Today's callers");
  Button("gameStatsButton")->click();
  EXPECT_EQ(name(), "Today's door games");
  Button("callerStatsButton")->click();
  EXPECT_EQ(name(), "Today's callers");

  Action("aboutAction")->trigger();
  ViewerWindow viewer(form.get());
  viewer.SetHeader("WILDCAT SERVER LOG ENTRIES FOR 3/20/97");
  viewer.Show();
  const std::unique_ptr<SetupDialog> setup = nvtest::MenuSetupDialog(program);
  HelpViewer help;
  form->show();
  Editor& editor = OpenEditor();
  const struct {
    QWidget* window;
    QAccessible::Role role;
  } windows[] = {
      {form.get(), QAccessible::Window},      {form->aboutBox(), QAccessible::Dialog},
      {viewer.window(), QAccessible::Window}, {setup.get(), QAccessible::Dialog},
      {&help, QAccessible::Window},           {&editor, QAccessible::Window},
  };
  for (const auto& w : windows) {
    const std::string title = ToAnsi(w.window->windowTitle());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(w.window)->role(), w.role) << title;
    for (QAbstractItemView* list : w.window->findChildren<QAbstractItemView*>()) {
      EXPECT_FALSE(QAccessible::queryAccessibleInterface(list)->text(QAccessible::Name).isEmpty())
          << title << ": " << list->metaObject()->className();
    }
    // A box is heard by its caption and its text, a button by its caption; both are reached
    // by Tab.
    for (QLineEdit* box : w.window->findChildren<QLineEdit*>()) {
      QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(box);
      EXPECT_FALSE(reader->text(QAccessible::Name).isEmpty())
          << title << ": " << ToAnsi(box->objectName());
      EXPECT_EQ(reader->text(QAccessible::Value), box->text()) << title;
      EXPECT_TRUE(box->focusPolicy() & Qt::TabFocus) << title << ": " << ToAnsi(box->objectName());
    }
    for (QPushButton* button : w.window->findChildren<QPushButton*>()) {
      QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(button);
      EXPECT_EQ(reader->text(QAccessible::Name), QString(button->text()).remove(QLatin1Char('&')))
          << title;
      EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus) << title << ": " << ToAnsi(button->text());
    }
  }

  form->aboutBox()->close();
  editor.close();
  form->hide();
}

TEST_F(EveryWindow, NoTwoControlsOnViewAnswerToOneKey) {
  form->show();
  EXPECT_EQ(Clashes(*form), std::vector<std::string>{});

  const std::unique_ptr<SetupDialog> setup = nvtest::MenuSetupDialog(program);
  setup->show();
  EXPECT_EQ(Clashes(*setup), std::vector<std::string>{});
  setup->close();

  ViewerWindow viewer(form.get());
  viewer.Show();
  EXPECT_EQ(Clashes(*viewer.window()), std::vector<std::string>{});

  Editor& editor = OpenEditor();
  EXPECT_EQ(Clashes(editor), std::vector<std::string>{});
  editor.close();

  // The help viewer, a page of its tabs at a time.
  HelpViewer help;
  help.show();
  QTabWidget* tabs = nvtest::Child<QTabWidget>(help, "tabs");
  for (int tab = 0; tab < tabs->count(); ++tab) {
    tabs->setCurrentIndex(tab);
    EXPECT_EQ(Clashes(help), std::vector<std::string>{}) << tab;
  }
  help.close();
  form->hide();
}

}  // namespace
}  // namespace nv
