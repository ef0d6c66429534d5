#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>

#include "core/startup.h"
#include "core/tally.h"
#include "core/work_files.h"
#include "reports/caller_list.h"
#include "reports/caller_records.h"
#include "widgets/ansi_text.h"
#include "widgets/centre_on_screen.h"
#include "windows/window_start_up.h"
#include "support/window_fixture.h"

namespace nv {
namespace {

using nvtest::Crlf;
using nvtest::FileExists;
using nvtest::WriteFile;

const std::string kSep(40, '-');
const std::string kTotalsTitle = "TOTAL STATISTICS FOR TODAY";

std::string Text(const QLabel* label) { return ToAnsi(label->text()); }

DoorRecord Door(const std::string& name, int16_t times) {
  DoorRecord r;
  r.door_name = FixedText(name, 24);
  r.times_played = times;
  return r;
}

using MainWindow = nvtest::WindowTest;

TEST_F(MainWindow, PlacesAndCaptionsAsDesigned) {
  Form1& f = *form;
  EXPECT_EQ(ToAnsi(f.window->windowTitle()), kMainTitle);
  f.window->show();  // the area under the menu bar is laid out on showing
  EXPECT_EQ(f.window->centralWidget()->size(), QSize(633, 258));
  f.window->hide();
  EXPECT_FALSE(f.window->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(f.window->windowFlags() & Qt::WindowMinimizeButtonHint);

  const struct {
    QWidget* widget;
    QRect place;
  } places[] = {
      {f.Line1, {0, 0, 633, 1}},          {f.Panel3D1, {13, 8, 617, 17}},
      {f.List1, {8, 24, 617, 154}},       {f.Panel3D2, {13, 184, 617, 17}},
      {f.Frame1, {8, 200, 617, 49}},      {f.Command3D1, {8, 16, 145, 25}},
      {f.Command3D2, {160, 16, 145, 25}}, {f.Command3D3, {312, 16, 145, 25}},
      {f.Command3D4, {464, 16, 145, 25}},
  };
  for (const auto& p : places)
    EXPECT_EQ(p.widget->geometry(), p.place) << p.widget->metaObject()->className();

  EXPECT_EQ(Text(f.Panel3D1), "Header Information");
  EXPECT_EQ(Text(f.Panel3D2), "Total Statistics");
  for (const QLabel* panel : {f.Panel3D1, f.Panel3D2}) {
    EXPECT_TRUE(QFontInfo(panel->font()).fixedPitch());
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(panel->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(panel->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
  }
  EXPECT_TRUE(QFontInfo(f.List1->font()).fixedPitch());

  const struct {
    QPushButton* button;
    const char* caption;
    const char* key;
  } buttons[] = {{f.Command3D1, "&Caller Stats", "Alt+C"},
                 {f.Command3D2, "&Game Stats", "Alt+G"},
                 {f.Command3D3, "&View Server Log", "Alt+V"},
                 {f.Command3D4, "&Quit NVTally", "Alt+Q"}};
  for (const auto& b : buttons) {
    EXPECT_EQ(ToAnsi(b.button->text()), b.caption);
    EXPECT_EQ(b.button->shortcut(), QKeySequence(FromAnsi(b.key)));
  }

  std::vector<std::string> items;
  for (const QMenu* menu : {f.Options, f.Help}) {
    items.push_back(ToAnsi(menu->title()));
    for (const QAction* a : menu->actions())
      items.push_back(a->isSeparator() ? "-" : ToAnsi(a->text()));
  }
  EXPECT_EQ(items,
            (std::vector<std::string>{"&Options", "Edit &Configuration", "&Edit Activity Logs", "-",
                                      "&Quit", "&Help", "&Contents", "&About"}));
}

// Start-up over a real log: the scan, the list with the client mark, the totals.
TEST_F(MainWindow, StartUpListsTheCallersWithTheClientMark) {
  WriteFile(dir.File(kConfigFileName), Crlf({"BBS", "SYSOP", "", dir.path, "", "", "NONE"}));
  WriteFile(dir.File("NVTALLY.ACT"), Crlf({"ACTIVITY.1"}));
  // The later caller is in the file first; the list puts the earlier one on top.
  WriteFile(dir.File("ACTIVITY.1"),
            Crlf({kSep, "10:00 JOHN DOE [12] - DALLAS, TEXAS on 3/20/97",
                  "10:04 Door - TRADEWARS                Running door", "10:05 Run client program",
                  "10:45 Signed off", kSep, "09:15 mary jane [3] - BOSTON on 3/20/97",
                  "09:20 Signed off", kSep, ""}));
  form->window->setWindowTitle(FromAnsi("not yet"));
  ASSERT_EQ(RunWindowStartUp(*form), std::nullopt);
  EXPECT_TRUE(messages.shown.empty());

  const std::string mary =
      "09:15 MARY JANE                BOSTON                     5  1  0  0  0  0";
  const std::string john =
      "10:00 JOHN DOE                 DALLAS, TEXAS             45  1  1  0  0  0";
  const std::string john_marked = "10:00*" + john.substr(6);
  EXPECT_EQ(ToAnsi(form->window->windowTitle()), kMainTitle);
  EXPECT_EQ(Text(form->Panel3D1), kCallerHeader);
  EXPECT_EQ(Lines(), (std::vector<std::string>{mary, john_marked}));
  EXPECT_EQ(Text(form->Panel3D2), kTotalsTitle + std::string(29, ' ') + "0:50  2  1  0  0  0");

  form->Command3D1->click();
  EXPECT_EQ(Lines(), (std::vector<std::string>{mary, john}));
}

// The trim runs before the window shows, with its message, unless the argument text is OUTPUT
// with blanks around it (an interactive run without the trim).
TEST_F(MainWindow, StartUpTrimsTheLogsFirst) {
  for (const char* argument : {"", " OUTPUT"}) {
    WriteFile(dir.File(kConfigFileName), Crlf({"BBS", "", "", dir.path, "", "", "1"}));
    WriteFile(dir.File("NVTALLY.DAT"), Crlf({"3/18/97"}));
    WriteFile(dir.File("NVTALLY.ACT"), Crlf({"ACTIVITY.1"}));
    for (const char* log : {"ACTIVITY.1", "WILDCAT.LOG"}) {
      WriteFile(dir.File(log), Crlf({"3/18/97 old", "3/19/97 kept", kSep, ""}));
    }
    messages.shown.clear();
    program.argument_text = argument;
    ASSERT_EQ(RunWindowStartUp(*form), std::nullopt);
    const bool trims = *argument == '\0';
    ASSERT_EQ(messages.shown.size(), trims ? 1u : 0u) << '"' << argument << '"';
    EXPECT_EQ(nvtest::ReadFile(dir.File("ACTIVITY.1")).substr(0, 7), trims ? "3/19/97" : "3/18/97");
    EXPECT_FALSE(form->window->isVisible());
  }
}

TEST_F(MainWindow, NoCallersLine) {
  form->Command3D1->click();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"THERE WERE NO CALLERS FOUND FOR 3/20/97"}));
  EXPECT_EQ(Text(form->Panel3D2), kTotalsTitle + std::string(29, ' ') + "0:00  0  0  0  0  0");

  // Callers still online have no minutes yet: their lines and the no-callers line both show.
  WriteFile(dir.File(kCallerFileName),
            nvtest::CallerFile({nvtest::Caller("ZED", "X", "11:00", {0, 1, 0, 0, 0, 0})}));
  form->Command3D1->click();
  ASSERT_EQ(Lines().size(), 2u);
  EXPECT_EQ(Lines()[0].substr(0, 9), "11:00 ZED");
  EXPECT_EQ(Lines()[1], "THERE WERE NO CALLERS FOUND FOR 3/20/97");
}

TEST_F(MainWindow, GameStatsTable) {
  const std::string pad(48, ' ');
  const struct {
    std::vector<DoorRecord> doors;
    std::vector<std::string> lines;
    int16_t total;
  } cases[] = {
      {{Door("LORD", 7)}, {"LORD" + pad + "   7" + std::string(14, ' ') + "100%"}, 7},
      {{Door("ZORK", 1), Door("LORD", 1), Door("barony", 1)},
       {"barony" + std::string(46, ' ') + "   1" + std::string(15, ' ') + "33%",
        "LORD" + pad + "   1" + std::string(15, ' ') + "33%",
        "ZORK" + pad + "   1" + std::string(15, ' ') + "33%"},
       3},
      {{Door("TRADEWARS", 53), Door("LORD", 47)},
       {"LORD" + pad + "  47" + std::string(15, ' ') + "47%",
        "TRADEWARS" + std::string(43, ' ') + "  53" + std::string(15, ' ') + "52%"},
       100},
      {{}, {}, 0},
  };
  for (const auto& c : cases) {
    std::string bytes;
    for (const DoorRecord& d : c.doors) bytes += EncodeDoor(d);
    WriteFile(dir.File(kDoorFileName), bytes);
    program.totals.calls = 5;
    form->List1->addItem(FromAnsi("left over"));
    form->Command3D2->click();
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(Text(form->Panel3D1),
              "DOOR GAME NAME                              TIMES PLAYED    PERCENT PLAYED");
    EXPECT_EQ(Text(form->Panel3D2), "");
    EXPECT_EQ(program.totals.doors, c.total);
    EXPECT_EQ(program.totals.calls, 5);
  }

  // Caller Stats brings the caller header and totals back and sums TG from the callers again.
  form->Command3D1->click();
  EXPECT_EQ(Text(form->Panel3D1), kCallerHeader);
  EXPECT_EQ(program.totals.doors, 0);
}

// Which tally files each way of ending leaves behind.
TEST_F(MainWindow, QuitVariantsAndTheFilesTheyLeave) {
  const auto tally_files = [&] {
    WriteFile(dir.File(kCallerFileName),
              nvtest::CallerFile({nvtest::Caller("ANN", "X", "10:00", {5, 1, 0, 0, 0, 0})}));
    WriteFile(dir.File(kDoorFileName), EncodeDoor(Door("LORD", 2)));
  };
  const struct {
    const char* how;
    std::function<void(Form1&)> act;
    bool callers_left, doors_left;
  } cases[] = {
      {"Quit button with TC and TG at 0", [](Form1& f) { f.Command3D4->click(); }, true, true},
      {"Quit button after Caller Stats (TC 1, TG 0)",
       [](Form1& f) {
         f.Command3D1->click();
         f.Command3D4->click();
       },
       false, true},
      {"Quit button after Game Stats (TC 0, TG 2)",
       [](Form1& f) {
         f.Command3D2->click();
         f.Command3D4->click();
       },
       true, false},
      {"Options > Quit", [](Form1& f) { f.Quit->trigger(); }, false, false},
      {"close control", [](Form1& f) { EXPECT_TRUE(f.window->close()); }, true, true},
  };
  for (const auto& c : cases) {
    tally_files();
    program.totals = DayTotals{};
    ended.clear();
    c.act(*form);
    EXPECT_EQ(ended, std::vector<int>{kExitOk}) << c.how;
    EXPECT_EQ(FileExists(dir.File(kCallerFileName)), c.callers_left) << c.how;
    EXPECT_EQ(FileExists(dir.File(kDoorFileName)), c.doors_left) << c.how;
  }
}

TEST_F(MainWindow, DisabledWhileTheSetupDialogIsOpen) {
  WriteFile(dir.File(kCallerFileName), "");
  form->window->show();
  form->Setup->trigger();
  ASSERT_TRUE(form->setup_dialog);
  EXPECT_TRUE(form->setup_dialog->window->isVisible());
  EXPECT_FALSE(form->window->isEnabled());
  EXPECT_FALSE(form->window->close());  // the close control does nothing
  form->Command3D4->click();            // nor do the buttons
  EXPECT_TRUE(ended.empty());
  EXPECT_TRUE(form->window->isVisible());
  EXPECT_TRUE(FileExists(dir.File(kCallerFileName)));

  form->setup_dialog->Command3D2->click();
  EXPECT_FALSE(form->setup_dialog->window->isVisible());
  EXPECT_TRUE(form->window->isEnabled());

  // Closed by its own close control, the dialog re-enables the main window all the same.
  form->Setup->trigger();
  EXPECT_FALSE(form->window->isEnabled());
  form->setup_dialog->window->close();
  EXPECT_TRUE(form->window->isEnabled());
  form->window->hide();
}

TEST_F(MainWindow, CentredOnTheScreenOnceShown) {
  CentreOnScreen(*form->window, 0);
  form->window->show();
  QApplication::processEvents();
  const QRect screen = form->window->screen()->geometry();
  const QRect outer = form->window->frameGeometry();
  EXPECT_LE(std::abs(outer.center().x() - screen.center().x()), 1);
  EXPECT_LE(std::abs(outer.center().y() - screen.center().y()), 1);
  form->window->hide();
}

}  // namespace
}  // namespace nv
