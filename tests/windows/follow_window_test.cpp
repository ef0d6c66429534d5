// Options > Follow The Logs on the main window: a caller who signs on while the window follows
// reaches a screen reader in the list, the selection stays on its caller, and the status line
// is there only while following.
#include <QAccessible>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QToolTip>

#include "core/scan.h"
#include "core/work_files.h"
#include "support/window_fixture.h"
#include "widgets/ansi_text.h"

namespace nv {
namespace {

using nvtest::Child;
using nvtest::WaitFor;

const std::string kCrLf = "\r\n";
const std::string kSep(40, '-');

using FollowWindowTest = nvtest::WindowTest;

// The list's lines as a screen reader hears them. Qt's offscreen platform has no accessibility
// bridge, so no model reset reaches the tree's cache of rows: each look starts a fresh tree.
std::vector<std::string> HeardLines(QListWidget* list) {
  std::vector<std::string> lines;
  QAccessible::deleteAccessibleInterface(
      QAccessible::uniqueId(QAccessible::queryAccessibleInterface(list)));
  QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(list);
  for (int i = 0; i < tree->childCount(); ++i) {
    lines.push_back(ToAnsi(tree->child(i)->text(QAccessible::Name)));
  }
  return lines;
}

bool Heard(QListWidget* list, const std::string& part) {
  for (const std::string& line : HeardLines(list)) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST_F(FollowWindowTest, TheMenuItemIsACheckedItemBeforeQuitOffAtTheStart) {
  QMenu* options = Child<QMenu>(*form, "optionsMenu");
  const QList<QAction*> items = options->actions();
  QAction* follow = Action("followAction");
  const qsizetype at = items.indexOf(follow);
  ASSERT_GE(at, 1);
  EXPECT_TRUE(items[at - 1]->isSeparator());
  EXPECT_TRUE(items[at + 1]->isSeparator());
  EXPECT_EQ(items[at + 2], Action("quitAction"));
  EXPECT_TRUE(follow->isCheckable());
  EXPECT_FALSE(follow->isChecked());
  EXPECT_EQ(ToAnsi(follow->text()), "&Follow The Logs");
  // Its access key is no other item's.
  for (QAction* item : items) {
    const QString text = item->text();
    if (item == follow || item->isSeparator()) continue;
    EXPECT_NE(text.at(text.indexOf(QLatin1Char('&')) + 1).toUpper(), QLatin1Char('F'))
        << ToAnsi(text);
  }
}

TEST_F(FollowWindowTest, ACallerWhoSignsOnIsHeardInTheListAndTheSelectionStays) {
  nvtest::WriteFile(dir.File(kLogListName), "ACTIVITY.1" + kCrLf);
  nvtest::WriteFile(dir.File("ACTIVITY.1"), kSep + kCrLf +
                                                "10:00 JOHN DOE [1] - DALLAS on 3/20/97" + kCrLf +
                                                "10:05 Signed off" + kCrLf + kSep + kCrLf);
  ASSERT_TRUE(ScanActivityLogs(program));
  form->ShowStartingReport();
  form->show();
  CallerList()->setCurrentRow(0);
  ASSERT_TRUE(Heard(CallerList(), "JOHN DOE"));
  QLabel* status = Child<QLabel>(*form, "statusLine");
  EXPECT_FALSE(form->statusBar()->isVisible());

  Action("followAction")->setChecked(true);
  EXPECT_TRUE(form->statusBar()->isVisible());
  ASSERT_TRUE(WaitFor([&] { return status->text().startsWith(QStringLiteral("Updated ")); }));

  nvtest::WriteFile(dir.File("ACTIVITY.1"), nvtest::ReadFile(dir.File("ACTIVITY.1")) +
                                                "09:00 ANN LEE [1] - BOSTON on 3/20/97" + kCrLf +
                                                "09:01 Run client" + kCrLf);
  ASSERT_TRUE(WaitFor([&] { return Heard(CallerList(), "ANN LEE"); }, 8000))
      << testing::PrintToString(Lines());
  // She sorts above him; the selection follows him, and she is on line now.
  EXPECT_NE(ToAnsi(CallerList()->currentItem()->text()).find("JOHN DOE"), std::string::npos);
  EXPECT_TRUE(
      WaitFor([&] { return status->text().contains(QStringLiteral("ANN LEE (ACTIVITY.1)")); }));

  Action("followAction")->setChecked(false);
  EXPECT_FALSE(form->statusBar()->isVisible());
}

// The selection is found again by the caller's name, not by columns of the line: with a first
// time of four characters the columns move, and two names that differ only in their first
// letter look alike there.
TEST_F(FollowWindowTest, TheSelectionStaysOnItsCallerWhateverTheColumns) {
  nvtest::WriteFile(dir.File(kLogListName), "ACTIVITY.1" + kCrLf);
  nvtest::WriteFile(dir.File("ACTIVITY.1"),
                    kSep + kCrLf + " 9:05 AL SMITH [1] - DALLAS on 3/20/97" + kCrLf + kSep + kCrLf +
                        " 9:05 BL SMITH [1] - DALLAS on 3/20/97" + kCrLf + kSep + kCrLf);
  ASSERT_TRUE(ScanActivityLogs(program));
  form->ShowStartingReport();
  form->show();
  ASSERT_EQ(ToAnsi(CallerList()->item(1)->text().left(13)), "9:05 BL SMITH");
  CallerList()->setCurrentRow(1);

  Action("followAction")->setChecked(true);
  QLabel* status = Child<QLabel>(*form, "statusLine");
  ASSERT_TRUE(WaitFor([&] { return status->text().startsWith(QStringLiteral("Updated ")); }));
  ASSERT_NE(CallerList()->currentItem(), nullptr);
  EXPECT_EQ(ToAnsi(CallerList()->currentItem()->text().left(13)), "9:05 BL SMITH");
  Action("followAction")->setChecked(false);
}

// Five callers on line make a line longer than the window is wide: it is cut with an ellipsis,
// and a screen reader hears what is shown as its name and the whole, like the tooltip, as its
// description.
TEST_F(FollowWindowTest, TheStatusLineIsHeardAsShownAndWholeInItsTooltip) {
  std::string list;
  for (int node = 1; node <= 5; ++node) {
    const std::string name = "ACTIVITY." + std::to_string(node);
    list += name + kCrLf;
    nvtest::WriteFile(dir.File(name), kSep + kCrLf + "10:0" + std::to_string(node) +
                                          " A CALLER WITH LONG NAME" + std::to_string(node) +
                                          " [1] - DALLAS on 3/20/97" + kCrLf);
  }
  nvtest::WriteFile(dir.File(kLogListName), list);
  ASSERT_TRUE(ScanActivityLogs(program));
  form->ShowStartingReport();
  form->show();
  const int width = form->width();
  QLabel* status = Child<QLabel>(*form, "statusLine");
  Action("followAction")->setChecked(true);
  ASSERT_TRUE(WaitFor([&] { return status->text().startsWith(QStringLiteral("Updated ")); }));

  EXPECT_TRUE(status->text().endsWith(QChar(0x2026))) << ToAnsi(status->text());
  EXPECT_EQ(form->width(), width);
  QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(status);
  EXPECT_EQ(heard->text(QAccessible::Name), status->text());
  for (const QString& whole : {status->toolTip(), heard->text(QAccessible::Description)}) {
    for (int node = 1; node <= 5; ++node) {
      const QString on_line = QStringLiteral("A CALLER WITH LONG NAME%1 (ACTIVITY.%1)").arg(node);
      EXPECT_TRUE(whole.contains(on_line)) << ToAnsi(whole);
    }
  }
  // A tooltip breaks only where its text does: a board of many nodes must not run off the screen.
  const QFontMetrics tip(QToolTip::font());
  for (const QString& line : status->toolTip().split(QLatin1Char('\n'))) {
    EXPECT_LE(tip.horizontalAdvance(line), form->screen()->availableGeometry().width())
        << ToAnsi(line);
  }
  Action("followAction")->setChecked(false);
}

// With nothing written, each look at the logs moves the time of the update on; the time of the
// last change stays, beside it.
TEST_F(FollowWindowTest, UpdatedTellsWhenTheLogsWereLastLookedAt) {
  nvtest::WriteFile(dir.File(kLogListName), "ACTIVITY.1" + kCrLf);
  nvtest::WriteFile(dir.File("ACTIVITY.1"), kSep + kCrLf);
  form->show();
  QLabel* status = Child<QLabel>(*form, "statusLine");
  Action("followAction")->setChecked(true);
  ASSERT_TRUE(WaitFor([&] { return status->text().startsWith(QStringLiteral("Updated ")); }));
  const QString first = status->text().mid(8, 8);
  EXPECT_TRUE(WaitFor(
      [&] {
        return status->toolTip().startsWith(QStringLiteral("Updated ")) &&
               status->toolTip().mid(8, 8) != first &&
               status->toolTip().contains(QStringLiteral("(last change ") + first +
                                          QLatin1Char(')'));
      },
      6000))
      << ToAnsi(status->toolTip());
  Action("followAction")->setChecked(false);
}

}  // namespace
}  // namespace nv
