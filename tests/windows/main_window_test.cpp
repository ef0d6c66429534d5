/*
 * Drives the main window through its child widgets and checks what the user would see: geometry,
 * captions, list lines, totals, tooltips, and the tally files left on disk. Most tests plant files
 * in the fixture's directory, run start-up or click a button, then read the list and panels back
 * as ANSI text. The fixture's shared objects carry state between steps: program holds the running
 * totals and the argument text, messages records message boxes, and ended records exit statuses.
 * Tests that loop over cases therefore reset whichever of these they compare. The expected dates
 * take 3/20/97 as today.
 */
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
#include "support/window_fixture.h"
#include "widgets/ansi_text.h"
#include "widgets/centre_on_screen.h"
#include "windows/window_start_up.h"

namespace nv {
namespace {

using nvtest::Child;
using nvtest::Crlf;
using nvtest::FileExists;
using nvtest::WriteFile;

// The line of 40 hyphens that stands before and after calls in the sample logs.
const std::string kSep(40, '-');
const std::string kTotalsTitle = "TOTAL STATISTICS FOR TODAY";

std::string Text(const QLabel* label) { return ToAnsi(label->text()); }

DoorRecord Door(const std::string& name, int16_t times) {
  DoorRecord r;
  r.door_name = FixedText(name, 24);
  r.times_played = times;
  return r;
}

using MainWindowTest = nvtest::WindowTest;

TEST_F(MainWindowTest, PlacesAndCaptionsAsDesigned) {
  MainWindow& f = *form;
  EXPECT_EQ(ToAnsi(f.windowTitle()), kMainTitle);
  f.show();  // the area under the menu bar is laid out on showing
  EXPECT_EQ(f.centralWidget()->size(), QSize(633, 258));
  f.hide();
  EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(f.windowFlags() & Qt::WindowMinimizeButtonHint);

  // Places are relative to each widget's parent, as QWidget::geometry() gives them. The buttons' y
  // of 16 thus counts from the top of the group box, which itself starts at y 200. Buttons are 145
  // wide with gaps of 7: the first ends at 8 + 145 = 153 and the next starts at 160.
  const struct {
    QWidget* widget;
    QRect place;
  } places[] = {
      {Child<QFrame>(f, "topLine"), {0, 0, 633, 1}},
      {Child<QLabel>(f, "headerPanel"), {13, 8, 617, 17}},
      {Child<QListWidget>(f, "callerList"), {8, 24, 617, 154}},
      {Child<QLabel>(f, "totalsPanel"), {13, 184, 617, 17}},
      {Child<QGroupBox>(f, "buttonFrame"), {8, 200, 617, 49}},
      {Child<QPushButton>(f, "callerStatsButton"), {8, 16, 145, 25}},
      {Child<QPushButton>(f, "gameStatsButton"), {160, 16, 145, 25}},
      {Child<QPushButton>(f, "serverLogButton"), {312, 16, 145, 25}},
      {Child<QPushButton>(f, "quitButton"), {464, 16, 145, 25}},
  };
  for (const auto& p : places)
    EXPECT_EQ(p.widget->geometry(), p.place) << p.widget->metaObject()->className();

  EXPECT_EQ(Text(Child<QLabel>(f, "headerPanel")), "Header Information");
  EXPECT_EQ(Text(Child<QLabel>(f, "totalsPanel")), "Total Statistics");
  for (const QLabel* panel : {Child<QLabel>(f, "headerPanel"), Child<QLabel>(f, "totalsPanel")}) {
    // QFontInfo describes the font actually in use, where QFont would only repeat what was asked
    // for, so a proportional substitute fails here. The report columns line up by blanks and need
    // a fixed pitch.
    EXPECT_TRUE(QFontInfo(panel->font()).fixedPitch());
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(panel->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(panel->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
  }
  EXPECT_TRUE(QFontInfo(Child<QListWidget>(f, "callerList")->font()).fixedPitch());

  const struct {
    QPushButton* button;
    const char* caption;
    const char* key;
  } buttons[] = {{Child<QPushButton>(f, "callerStatsButton"), "&Caller Stats", "Alt+C"},
                 {Child<QPushButton>(f, "gameStatsButton"), "&Game Stats", "Alt+G"},
                 {Child<QPushButton>(f, "serverLogButton"), "&View Server Log", "Alt+V"},
                 {Child<QPushButton>(f, "quitButton"), "&Quit NVTally", "Alt+Q"}};
  for (const auto& b : buttons) {
    EXPECT_EQ(ToAnsi(b.button->text()), b.caption);
    // Qt derives this shortcut from the ampersand in the caption, so moving the ampersand changes
    // the key as well.
    EXPECT_EQ(b.button->shortcut(), QKeySequence(FromAnsi(b.key)));
  }

  // Both menus are flattened into one list, each title followed by its entries and "-" for a
  // separator, so that a single comparison covers wording, order and grouping.
  std::vector<std::string> items;
  for (const QMenu* menu : {Child<QMenu>(f, "optionsMenu"), Child<QMenu>(f, "helpMenu")}) {
    items.push_back(ToAnsi(menu->title()));
    for (const QAction* a : menu->actions())
      items.push_back(a->isSeparator() ? "-" : ToAnsi(a->text()));
  }
  EXPECT_EQ(items, (std::vector<std::string>{"&Options", "Edit &Configuration",
                                             "&Edit Activity Logs", "-", "&Follow The Logs", "-",
                                             "&Quit", "&Help", "&Contents", "&About"}));
}

// Start-up over a real log: the scan, the list with the client mark, the totals.
TEST_F(MainWindowTest, StartUpListsTheCallersWithTheClientMark) {
  // The settings go one to a line: the fourth is the log directory and the seventh the number of
  // days to trim. With NONE there, no trim message is expected below.
  WriteFile(dir.File(kConfigFileName), Crlf({"BBS", "SYSOP", "", dir.path, "", "", "NONE"}));
  WriteFile(dir.File("NVTALLY.ACT"), Crlf({"ACTIVITY.1"}));
  // The later caller is in the file first; the list puts the earlier one on top.
  WriteFile(dir.File("ACTIVITY.1"),
            Crlf({kSep, "10:00 JOHN DOE [12] - DALLAS, TEXAS on 3/20/97",
                  "10:04 Door - TRADEWARS                Running door", "10:05 Run client program",
                  "10:45 Signed off", kSep, "09:15 mary jane [3] - BOSTON on 3/20/97",
                  "09:20 Signed off", kSep, ""}));
  // A title that start-up has to replace; otherwise the check below could pass on the title the
  // form already had.
  form->setWindowTitle(FromAnsi("not yet"));
  // std::nullopt means that the program goes on to its window; a value would be the exit status to
  // end with.
  ASSERT_EQ(RunWindowStartUp(*form), std::nullopt);
  EXPECT_TRUE(messages.shown.empty());

  // From 09:15 to 09:20 makes 5 minutes, then come one call and no doors. The name is in capitals
  // although the log has it in small letters.
  const std::string mary =
      "09:15 MARY JANE                BOSTON                     5  1  0  0  0  0";
  const std::string john =
      "10:00 JOHN DOE                 DALLAS, TEXAS             45  1  1  0  0  0";
  // The mark takes the place of the blank after the time: substr(6) drops "10:00 " and the new
  // prefix puts back five characters and the asterisk.
  const std::string john_marked = "10:00*" + john.substr(6);
  EXPECT_EQ(ToAnsi(form->windowTitle()), kMainTitle);
  EXPECT_EQ(Text(Panel("headerPanel")), kCallerHeader);
  EXPECT_EQ(Lines(), (std::vector<std::string>{mary, john_marked}));
  // The sums of both lines: 5 + 45 minutes give 0:50, with 2 calls and 1 door.
  EXPECT_EQ(Text(Panel("totalsPanel")),
            kTotalsTitle + std::string(29, ' ') + "0:50  2  1  0  0  0");

  // The mark belongs to the start-up list alone: after Caller Stats the same caller shows with a
  // blank there.
  Button("callerStatsButton")->click();
  EXPECT_EQ(Lines(), (std::vector<std::string>{mary, john}));
}

// The bulletins withhold the name that a failed password check made; the SysOp's list shows it.
TEST_F(MainWindowTest, TheListKeepsTheNameOfAFailedCheck) {
  WriteFile(dir.File(kConfigFileName), Crlf({"BBS", "SYSOP", "", dir.path, "", "", "NONE"}));
  WriteFile(dir.File("NVTALLY.ACT"), Crlf({"ACTIVITY.1"}));
  WriteFile(dir.File("ACTIVITY.1"),
            Crlf({kSep, "10:00 ANN [4] - TOWN on 3/20/97", "10:05 Signed off",
                  "10:06 hunter2secret failed password check", kSep, ""}));
  ASSERT_EQ(RunWindowStartUp(*form), std::nullopt);
  // The failed check gets a line of its own with every figure at 0, so it does not count as a
  // call. Its place column holds the error text instead of a town.
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{
                "10:00 ANN                      TOWN                       5  1  0  0  0  0",
                "10:06 HUNTER2SECRET            USER VERIFICATION ERROR    0  0  0  0  0  0"}));
}

// The trim runs before the window shows, with its message, unless the argument text is OUTPUT
// with blanks around it (an interactive run without the trim).
TEST_F(MainWindowTest, StartUpTrimsTheLogsFirst) {
  for (const char* argument : {"", " OUTPUT"}) {
    // Everything is written anew in each round, because the first round trims the logs. With 1 day
    // to keep and today 3/20/97, the line of 3/19/97 stays and that of 3/18/97 goes.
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
    // The first seven characters are the date of the first line left, which shows whether the
    // older line was cut.
    EXPECT_EQ(nvtest::ReadFile(dir.File("ACTIVITY.1")).substr(0, 7), trims ? "3/19/97" : "3/18/97");
    EXPECT_FALSE(form->isVisible());
  }
}

// A node's log that the list lacks, with a caller of the day: from the start the status bar
// names it, below the buttons, which keep their places.
TEST_F(MainWindowTest, ALogTheListLacksIsNamedInTheStatusBarFromTheStart) {
  WriteFile(dir.File(kLogListName), Crlf({"ACTIVITY.1"}));
  WriteFile(dir.File("ACTIVITY.1"), "");
  WriteFile(dir.File("ACTIVITY.5"), Crlf({kSep, "10:00 ANN LEE [5] - BOSTON on 3/20/97"}));
  // Taken before the notice appears, to compare with the place of the buttons afterwards.
  const QRect buttons = Child<QGroupBox>(*form, "buttonFrame")->geometry();
  form->ShowStartingReport();
  form->show();
  QLabel* status = Child<QLabel>(*form, "statusLine");
  // isVisible() is true only when the parents are shown too, hence the show() before it.
  EXPECT_TRUE(status->isVisible());
  EXPECT_NE(Text(status).find("ACTIVITY.5"), std::string::npos) << Text(status);
  // The tooltip must hold the whole sentence, while the label is only asked for the file's name.
  EXPECT_EQ(ToAnsi(status->toolTip()),
            "ACTIVITY.5 holds lines of 3/20/97, but the log list NVTALLY.ACT does not name it: its "
            "callers are left out");
  EXPECT_EQ(Child<QGroupBox>(*form, "buttonFrame")->geometry(), buttons);

  // Following the logs and leaving off again: the notice stays, and so does the window's size.
  const QSize size = form->size();
  Action("followAction")->setChecked(true);
  EXPECT_EQ(form->size(), size);
  Action("followAction")->setChecked(false);
  EXPECT_EQ(form->size(), size);
  EXPECT_TRUE(status->isVisible());
  EXPECT_NE(Text(status).find("ACTIVITY.5"), std::string::npos);
}

TEST_F(MainWindowTest, NoCallersLine) {
  Button("callerStatsButton")->click();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"THERE WERE NO CALLERS FOUND FOR 3/20/97"}));
  EXPECT_EQ(Text(Panel("totalsPanel")),
            kTotalsTitle + std::string(29, ' ') + "0:00  0  0  0  0  0");

  // Callers still online have no minutes yet: their lines and the no-callers line both show.
  WriteFile(dir.File(kCallerFileName),
            nvtest::CallerFile({nvtest::Caller("ZED", "X", "11:00", {0, 1, 0, 0, 0, 0})}));
  // The six figures follow the order of the list's columns, minutes first. This caller has 0
  // minutes and 1 call, so it is the minutes that decide whether the no-callers line appears.
  Button("callerStatsButton")->click();
  ASSERT_EQ(Lines().size(), 2u);
  EXPECT_EQ(Lines()[0].substr(0, 9), "11:00 ZED");
  EXPECT_EQ(Lines()[1], "THERE WERE NO CALLERS FOUND FOR 3/20/97");
}

// Rows are ordered by name without regard to case: barony comes before LORD, and LORD with 47
// plays before TRADEWARS with 53. Name and padding fill 52 columns, the count 4 and the percentage
// 18, both right-aligned. One play of three reads 33%, and 53 of 100 is expected as 52%, so exact
// integer arithmetic would fail this table.
TEST_F(MainWindowTest, GameStatsTable) {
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
    // Planted to show that Game Stats sets the door total and leaves the call total alone.
    program.totals.calls = 5;
    // A stale line that the click must clear; with no doors at all, the list has to end up empty.
    CallerList()->addItem(FromAnsi("left over"));
    Button("gameStatsButton")->click();
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(Text(Panel("headerPanel")),
              "DOOR GAME NAME                              TIMES PLAYED    PERCENT PLAYED");
    EXPECT_EQ(Text(Panel("totalsPanel")), "");
    EXPECT_EQ(program.totals.doors, c.total);
    EXPECT_EQ(program.totals.calls, 5);
  }

  // Caller Stats brings the caller header and totals back and sums TG from the callers again.
  Button("callerStatsButton")->click();
  EXPECT_EQ(Text(Panel("headerPanel")), kCallerHeader);
  EXPECT_EQ(program.totals.doors, 0);
}

// Which tally files each way of ending leaves behind.
TEST_F(MainWindowTest, QuitVariantsAndTheFilesTheyLeave) {
  // Run before each case, since some ways of ending delete one or both files.
  const auto tally_files = [&] {
    WriteFile(dir.File(kCallerFileName),
              nvtest::CallerFile({nvtest::Caller("ANN", "X", "10:00", {5, 1, 0, 0, 0, 0})}));
    WriteFile(dir.File(kDoorFileName), EncodeDoor(Door("LORD", 2)));
  };
  // The Quit button deletes a tally file only when its total is not 0: the caller file for TC, the
  // door file for TG. Options > Quit deletes both whatever the totals, and the close control
  // deletes neither.
  const struct {
    const char* how;
    std::function<void(MainWindow&)> act;
    bool callers_left, doors_left;
  } cases[] = {
      {"Quit button with TC and TG at 0",
       [](MainWindow& f) { Child<QPushButton>(f, "quitButton")->click(); }, true, true},
      {"Quit button after Caller Stats (TC 1, TG 0)",
       [](MainWindow& f) {
         Child<QPushButton>(f, "callerStatsButton")->click();
         Child<QPushButton>(f, "quitButton")->click();
       },
       false, true},
      {"Quit button after Game Stats (TC 0, TG 2)",
       [](MainWindow& f) {
         Child<QPushButton>(f, "gameStatsButton")->click();
         Child<QPushButton>(f, "quitButton")->click();
       },
       true, false},
      {"Options > Quit", [](MainWindow& f) { Child<QAction>(f, "quitAction")->trigger(); }, false,
       false},
      {"close control", [](MainWindow& f) { EXPECT_TRUE(f.close()); }, true, true},
  };
  for (const auto& c : cases) {
    tally_files();
    // The totals steer the Quit button, so figures left by the case before would change which
    // files go.
    program.totals = DayTotals{};
    ended.clear();
    c.act(*form);
    // Exactly one exit status per case. The ending is only recorded here, which lets the same form
    // serve the next case.
    EXPECT_EQ(ended, std::vector<int>{kExitOk}) << c.how;
    EXPECT_EQ(FileExists(dir.File(kCallerFileName)), c.callers_left) << c.how;
    EXPECT_EQ(FileExists(dir.File(kDoorFileName)), c.doors_left) << c.how;
  }
}

TEST_F(MainWindowTest, DisabledWhileTheSetupDialogIsOpen) {
  WriteFile(dir.File(kCallerFileName), "");
  form->show();
  Action("setupAction")->trigger();
  ASSERT_TRUE(form->setupDialog());
  EXPECT_TRUE(form->setupDialog()->isVisible());
  // Disabling the window disables its child buttons as well, and Qt ignores click() on a disabled
  // button.
  EXPECT_FALSE(form->isEnabled());
  EXPECT_FALSE(form->close());    // the close control does nothing
  Button("quitButton")->click();  // nor do the buttons
  EXPECT_TRUE(ended.empty());
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(FileExists(dir.File(kCallerFileName)));

  // Looked up in the dialog, because the main window has a child of the same name.
  nvtest::Child<QPushButton>(*form->setupDialog(), "quitButton")->click();
  EXPECT_FALSE(form->setupDialog()->isVisible());
  EXPECT_TRUE(form->isEnabled());

  // Closed by its own close control, the dialog re-enables the main window all the same.
  Action("setupAction")->trigger();
  EXPECT_FALSE(form->isEnabled());
  form->setupDialog()->close();
  EXPECT_TRUE(form->isEnabled());
  form->hide();
}

TEST_F(MainWindowTest, CentredOnTheScreenOnceShown) {
  CentreOnScreen(*form, 0);
  form->show();
  // Lets pending window events arrive, so that frameGeometry() can include the frame that the
  // window system adds.
  QApplication::processEvents();
  const QRect screen = form->screen()->geometry();
  const QRect outer = form->frameGeometry();
  // One pixel of slack, as the centre of a rectangle is rounded to whole pixels.
  EXPECT_LE(std::abs(outer.center().x() - screen.center().x()), 1);
  EXPECT_LE(std::abs(outer.center().y() - screen.center().y()), 1);
  form->hide();
}

}  // namespace
}  // namespace nv
