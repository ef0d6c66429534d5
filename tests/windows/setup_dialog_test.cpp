#include "windows/setup_dialog.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <thread>

#include "core/failure_text.h"
#include "core/startup.h"
#include "core/work_files.h"
#include "platform/command_interpreter.h"
#include "support/fake_help_viewer.h"
#include "support/setup_dialog_controls.h"
#include "support/window_fixture.h"
#include "widgets/ansi_text.h"
#include "windows/setup_files.h"
#include "windows/show_help_topic.h"
#include "windows/window_start_up.h"
#ifndef _WIN32
#include "support/batch_interpreter_posix.h"
#endif

namespace nv {
namespace {

using nvtest::Box;
using nvtest::Crlf;
using nvtest::FileExists;
using nvtest::HelpAction;
using nvtest::Label;
using nvtest::QuitButton;
using nvtest::ReadFile;
using nvtest::SaveButton;
using nvtest::WriteFile;

const std::vector<std::string> kLabels = {"BBS Name",
                                          "SysOp's Full Name",
                                          "Default From Field Comment",
                                          "Full Activity Log(s) Path",
                                          "ANSI Bulletin File Path",
                                          "HTML Bulletin File Path",
                                          "Number Of Days To Trim Log(s)"};

std::vector<std::string> Boxes(const QDialog& dialog) {
  std::vector<std::string> texts;
  for (size_t row = 0; row < kSettingCount; ++row)
    texts.push_back(ToAnsi(Box(dialog, row)->text()));
  return texts;
}

void Type(QDialog& dialog, const std::vector<std::string>& texts) {
  ASSERT_EQ(texts.size(), kSettingCount);
  for (size_t row = 0; row < texts.size(); ++row) Box(dialog, row)->setText(FromAnsi(texts[row]));
}

void Press(QDialog& dialog, const char* caption) {
  for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
    if (ToAnsi(button->text()) == caption) return button->click();
  }
  ADD_FAILURE() << "no button " << caption;
}

// The listing runs as a process of its own; its file may take a moment.
bool WaitForFile(const std::string& path, const std::string& bytes) {
  for (int i = 0; i < 500; ++i) {
    if (FileExists(path) && ReadFile(path) == bytes) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Runs each step on the next modal dialog that start-up shows.
struct ModalDriver {
  std::vector<std::function<void(QDialog&)>> steps;
  size_t next = 0;
  QTimer timer;
  explicit ModalDriver(std::vector<std::function<void(QDialog&)>> s) : steps(std::move(s)) {
    QObject::connect(&timer, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog || !dialog->isVisible() || dialog->property("driven").toBool()) return;
      dialog->setProperty("driven", true);
      if (next < steps.size()) steps[next++](*dialog);
      if (next == steps.size()) timer.stop();
    });
    timer.start(5);
  }
};

// A program directory apart from a log directory whose name has a blank in it, and from the
// installed programs' directory with the bundled help file.
struct SetupDialogTest : nvtest::WindowTest {
  std::string program_dir, install_dir, logs;
  void SetUp() override {
    WindowTest::SetUp();
    program_dir = dir.File("program");
    install_dir = dir.File("installed");
    logs = dir.File("log files");
    std::filesystem::create_directories(program_dir);
    std::filesystem::create_directories(install_dir);
    std::filesystem::create_directories(logs);
    program.program_dir = program_dir;
    program.install_dir = install_dir;
    for (const char* name : {"ACTIVITY.1", "activity.2", "ACTIVITY", "WILDCAT.LOG", "ACTIVITYX"}) {
      WriteFile(logs + "/" + name, Crlf({std::string(40, '-'), "10:00 ANN [1] - X on 3/19/97"}));
    }
  }
  const std::string kListing = Crlf({"ACTIVITY", "ACTIVITY.1", "activity.2"});
  std::string Ini() const { return ReadFile(program_dir + "/" + kConfigFileName); }
};

TEST_F(SetupDialogTest, WindowRowsAndButtonsAsDesigned) {
  const std::unique_ptr<SetupDialog> f = nvtest::MenuSetupDialog(program);
  QDialog& w = *f;
  EXPECT_EQ(ToAnsi(w.windowTitle()), "NVTally Setup And Configuration");
  EXPECT_FALSE(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(w.font().bold());
  EXPECT_EQ(w.width(), 441);

  std::vector<std::string> labels;
  for (size_t row = 0; row < kSettingCount; ++row) {
    labels.push_back(ToAnsi(Label(*f, row)->text()));
    EXPECT_EQ(Label(*f, row)->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    const int top = Box(*f, row)->y();
    EXPECT_EQ(Box(*f, row)->geometry(), QRect(224, top, 201, 19));
    EXPECT_EQ(Label(*f, row)->geometry(), QRect(16, top + 1, 201, 17));
    if (row > 0) {
      EXPECT_EQ(top - Box(*f, row - 1)->y(), 24);
    }
  }
  EXPECT_EQ(labels, kLabels);

  EXPECT_EQ(ToAnsi(SaveButton(*f)->text()), "&Save Configuration And Exit");
  EXPECT_EQ(ToAnsi(QuitButton(*f)->text()), "&Quit Without Saving");
  EXPECT_EQ(SaveButton(*f)->geometry().size(), QSize(201, 25));
  EXPECT_EQ(QuitButton(*f)->x(), 224);
  ASSERT_EQ(f->findChild<QMenuBar*>()->actions().size(), 1);
  EXPECT_EQ(ToAnsi(HelpAction(*f)->text()), "Setup &Help");
  EXPECT_EQ(HelpAction(*f)->menu(), nullptr);  // acts at once, no submenu
}

// The boxes show the settings without their outer blanks, and a blank calling-from comment as
// the default one; the settings themselves stay as read.
TEST_F(SetupDialogTest, BoxesShowTheSettingsTrimmed) {
  program.settings = {" My BBS ", "Sy Sop", "  ", " C:\\BBS\\LOGS ", "a", "b", " 7"};
  EXPECT_EQ(Boxes(*nvtest::MenuSetupDialog(program)),
            (std::vector<std::string>{"My BBS", "Sy Sop", "SomeWhere, USA", "C:\\BBS\\LOGS", "a",
                                      "b", "7"}));
  EXPECT_EQ(program.settings.default_from, "SomeWhere, USA");
  EXPECT_EQ(program.settings.bbs_name, " My BBS ");

  program.settings.default_from = " Here ";
  EXPECT_EQ(Boxes(*nvtest::MenuSetupDialog(program))[2], "Here");
  EXPECT_EQ(program.settings.default_from, " Here ");
}

// Tab visits the boxes from the first down, then the two buttons, and comes round.
TEST_F(SetupDialogTest, TabVisitsTheBoxesThenTheButtons) {
  const std::unique_ptr<SetupDialog> f = nvtest::MenuSetupDialog(program);
  std::vector<QWidget*> chain = {Box(*f, 0)};
  for (QWidget* w = Box(*f, 0)->nextInFocusChain(); w != Box(*f, 0); w = w->nextInFocusChain()) {
    if (w->focusPolicy() & Qt::TabFocus) chain.push_back(w);
  }
  const std::vector<QWidget*> expected = {Box(*f, 0), Box(*f, 1),     Box(*f, 2),
                                          Box(*f, 3), Box(*f, 4),     Box(*f, 5),
                                          Box(*f, 6), SaveButton(*f), QuitButton(*f)};
  EXPECT_EQ(chain, expected);
}

// Centred with the offset of 60 twips, once shown: 2 pixels above the middle.
TEST_F(SetupDialogTest, CentredAFewPixelsAboveTheMiddle) {
  const std::unique_ptr<SetupDialog> f = nvtest::MenuSetupDialog(program);
  QDialog& w = *f;
  w.show();
  QApplication::processEvents();
  const QRect screen = w.screen()->geometry();
  EXPECT_LE(std::abs(w.frameGeometry().center().x() - screen.center().x()), 1);
  EXPECT_NEAR(screen.center().y() - w.frameGeometry().center().y(), 2, 1);
}

TEST_F(SetupDialogTest, QuitWithoutSavingWritesNothingAndEnablesTheMainWindow) {
  bool enabled = false;
  const std::unique_ptr<SetupDialog> f = nvtest::MenuSetupDialog(program, [&] { enabled = true; });
  QuitButton(*f)->click();
  EXPECT_TRUE(enabled);
  EXPECT_FALSE(f->isVisible());
  EXPECT_TRUE(messages.shown.empty());  // a configuration is there to go on with: no question
  EXPECT_FALSE(FileExists(program_dir + "/" + kConfigFileName));
}

// A path longer than its box shows from its first character whenever the box is not being
// edited, and its tooltip holds all of it; a screen reader meets each box by its label's caption
// and its text.
TEST_F(SetupDialogTest, ALongPathShowsFromItsFirstCharacter) {
  const std::string path = "C:\\WILDCAT\\DISPLAY\\BULLETINS\\TODAY\\NVTALLY.BBS";
  program.settings.ansi_bulletin_path = path;
  const std::unique_ptr<SetupDialog> f = nvtest::MenuSetupDialog(program);
  f->show();
  f->activateWindow();
  ASSERT_TRUE(nvtest::WaitFor([&] { return f->isActiveWindow(); }));
  QLineEdit* box = Box(*f, 4);
  // What the box shows, beside a box of the same text that Qt shows from its start.
  const auto shown_from_start = [box] {
    QLineEdit start(box->text(), box->parentWidget());
    start.setGeometry(box->geometry());
    start.setCursorPosition(0);
    return box->grab().toImage() == start.grab().toImage();
  };
  ASSERT_GT(box->fontMetrics().horizontalAdvance(box->text()), box->width());
  EXPECT_TRUE(shown_from_start());
  EXPECT_EQ(ToAnsi(box->toolTip()), path);

  // Edited at its end, then left by Tab: the start is in view again, the tooltip up to date.
  box->setFocus();
  nvtest::Press(*box, Qt::Key_End);
  nvtest::Press(*box, Qt::Key_X, QStringLiteral("X"));
  EXPECT_EQ(box->cursorPosition(), static_cast<int>(path.size()) + 1);
  nvtest::Press(*box, Qt::Key_Tab);
  EXPECT_EQ(f->focusWidget(), Box(*f, 5));
  EXPECT_TRUE(shown_from_start());
  EXPECT_EQ(ToAnsi(box->toolTip()), path + "X");

  for (size_t row = 0; row < kSettingCount; ++row) {
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(Box(*f, row));
    EXPECT_EQ(reader->text(QAccessible::Name), Label(*f, row)->text()) << row;
    EXPECT_EQ(reader->text(QAccessible::Value), Box(*f, row)->text()) << row;
  }
  f->close();
}

// An empty log path would put NVTALLY.DAT and CHECK.BAT in the root of the disk: Save refuses it
// with the row named, writes nothing, and hands the box the focus.
TEST_F(SetupDialogTest, SaveRefusesAnEmptyLogPath) {
  for (const std::string path : {"", "   "}) {
    messages.shown.clear();
    bool enabled = false;
    const std::unique_ptr<SetupDialog> f =
        nvtest::MenuSetupDialog(program, [&] { enabled = true; });
    f->show();
    Type(*f, {"My BBS", "", "", path, "", "", ""});
    SaveButton(*f)->setFocus();
    SaveButton(*f)->click();
    ASSERT_EQ(messages.shown.size(), 1u) << "[" << path << "]";
    EXPECT_EQ(messages.shown[0].text,
              "The box \"Full Activity Log(s) Path\" is empty: NVTally keeps its files in the "
              "directory of the activity logs and needs its name. Nothing was saved.");
    EXPECT_EQ(messages.shown[0].icon, Icon::Exclamation);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(enabled);
    EXPECT_EQ(f->focusWidget(), Box(*f, 3));
    EXPECT_FALSE(FileExists(program_dir + "/" + kConfigFileName));
    EXPECT_FALSE(FileExists(program_dir + "/NVTALLY.DAT"));
    EXPECT_FALSE(FileExists(program_dir + "/CHECK.BAT"));
    f->close();
  }
}

TEST_F(SetupDialogTest, SaveWritesTheBoxesAsTypedAndStartsTheListing) {
  program.settings.bbs_name = "Old BBS";
  const std::vector<std::string> typed = {" My BBS ", "", "Caf\xE9", " " + logs + " ",
                                          "",         "", "NONE"};
  for (int showing = 0; showing < 2; ++showing) {  // every save writes and starts the listing
    std::filesystem::remove(logs + "/NVTALLY.ACT");
    bool enabled = false;
    const std::unique_ptr<SetupDialog> f =
        nvtest::MenuSetupDialog(program, [&] { enabled = true; });
    f->show();
    Type(*f, typed);
    SaveButton(*f)->click();
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(Ini(), Crlf(typed));
    EXPECT_EQ(ReadFile(logs + "/NVTALLY.DAT"), "3/20/97\r\n");
    EXPECT_EQ(ReadFile(logs + "/CHECK.BAT"),
              "DIR /B \"" + logs + "\\ACTIVITY.*\" > \"" + logs + "\\NVTALLY.ACT\"\r\n");
    EXPECT_TRUE(WaitForFile(logs + "/NVTALLY.ACT", kListing));
  }
  EXPECT_EQ(program.settings.log_path, logs);       // refreshed, without its blanks
  EXPECT_EQ(program.settings.bbs_name, "Old BBS");  // the rest waits for the next start
  EXPECT_FALSE(FileExists(program_dir + "/NVTALLY.INI.NEW"));
  EXPECT_TRUE(messages.shown.empty());
}

// A line break pasted into a box would split NVTALLY.INI's lines: the box never takes it.
TEST_F(SetupDialogTest, APastedLineBreakNeverReachesTheConfiguration) {
  const std::unique_ptr<SetupDialog> f = nvtest::MenuSetupDialog(program);
  f->show();
  Type(*f, {"", "", "", logs, "", "", ""});
  QLineEdit& name = *Box(*f, 0);
  name.setFocus();
  QGuiApplication::clipboard()->setText(FromAnsi("My BBS\r\nEvil"));
  name.paste();
  name.insert(FromAnsi("\n!"));
  EXPECT_EQ(ToAnsi(name.text()), "My BBSEvil!");
  EXPECT_EQ(name.cursorPosition(), 11);
  SaveButton(*f)->click();
  EXPECT_EQ(Ini(), Crlf({"My BBSEvil!", "", "", logs, "", "", ""}));
}

TEST_F(SetupDialogTest, WhatASaveThatFailsTellsTheSysOp) {
  // NVTALLY.INI cannot be written: nothing is saved and the dialog stays open.
  program.program_dir = dir.File("no such directory");
  bool enabled = false;
  std::unique_ptr<SetupDialog> f = nvtest::MenuSetupDialog(program, [&] { enabled = true; });
  f->show();
  Type(*f, {"BBS", "", "", logs, "", "", ""});
  SaveButton(*f)->click();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].icon, Icon::Exclamation);
  EXPECT_NE(messages.shown[0].text.find("NVTALLY.INI cannot be written"), std::string::npos);
  EXPECT_TRUE(f->isVisible());
  EXPECT_FALSE(enabled);
  EXPECT_FALSE(FileExists(logs + "/CHECK.BAT"));
  f->close();

  // The log directory does not exist: the configuration is saved, the SysOp told, the dialog
  // closed.
  program.program_dir = program_dir;
  messages.shown.clear();
  f = nvtest::MenuSetupDialog(program, [&] { enabled = true; });
  f->show();
  Type(*f, {"BBS", "", "", dir.File("missing logs"), "", "", ""});
  SaveButton(*f)->click();
  EXPECT_TRUE(FileExists(program_dir + "/" + kConfigFileName));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find("NVTALLY.DAT cannot be written in the log directory"),
            std::string::npos);
  EXPECT_FALSE(f->isVisible());
  EXPECT_TRUE(enabled);
}

// A log path that the command interpreter cannot take is refused before anything is written,
// and the dialog keeps what was typed so the SysOp can mend it.
TEST_F(SetupDialogTest, ALogPathTheInterpreterCannotTakeIsRefused) {
  bool enabled = false;
  const std::unique_ptr<SetupDialog> f = nvtest::MenuSetupDialog(program, [&] { enabled = true; });
  f->show();
  const std::string quoted = logs + "\\A\"B";
  Type(*f, {"BBS", "", "", " " + quoted, "", "", ""});
  SaveButton(*f)->click();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].icon, Icon::Exclamation);
  EXPECT_EQ(messages.shown[0].text,
            "The log path \"" + quoted +
                "\" holds a double quote, which the command interpreter cannot take in a path, so "
                "the list of activity logs could not be made. Nothing was saved.");
  EXPECT_TRUE(f->isVisible());
  EXPECT_FALSE(enabled);
  EXPECT_EQ(Boxes(*f)[3], " " + quoted);
  EXPECT_FALSE(FileExists(program_dir + "/" + kConfigFileName));
  EXPECT_FALSE(FileExists(logs + "/NVTALLY.DAT"));
  EXPECT_FALSE(FileExists(logs + "/CHECK.BAT"));
  f->close();
}

// A bulletin path that would destroy a log, a file of the program's or the other bulletin is
// refused with the clash named, before anything is written; the mended path saves.
TEST_F(SetupDialogTest, ABulletinPathThatNamesAnotherFileIsRefused) {
  bool enabled = false;
  const std::unique_ptr<SetupDialog> f = nvtest::MenuSetupDialog(program, [&] { enabled = true; });
  f->show();
  const std::string log = logs + "/ACTIVITY.1", page = dir.File("page.htm");
  const struct {
    std::string ansi, html, says;
  } cases[] = {
      {log, page,
       "The ANSI bulletin path " + QuotedPath(log) + " names the activity log " +
           QuotedPath(host::JoinPath(logs, "ACTIVITY.1"))},
      {page, page,
       "The ANSI bulletin path " + QuotedPath(page) + " names the HTML bulletin " +
           QuotedPath(page)},
  };
  for (const auto& c : cases) {
    messages.shown.clear();
    Type(*f, {"BBS", "", "", logs, c.ansi, c.html, ""});
    SaveButton(*f)->click();
    ASSERT_EQ(messages.shown.size(), 1u) << c.says;
    EXPECT_EQ(messages.shown[0].icon, Icon::Exclamation);
    EXPECT_EQ(messages.shown[0].text,
              c.says + ", so no bulletin can be written there. Nothing was saved.");
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(enabled);
    EXPECT_EQ(Boxes(*f)[4], c.ansi);
    EXPECT_FALSE(FileExists(program_dir + "/" + kConfigFileName));
    EXPECT_FALSE(FileExists(logs + "/NVTALLY.DAT"));
    EXPECT_FALSE(FileExists(logs + "/CHECK.BAT"));
  }
  messages.shown.clear();
  Type(*f, {"BBS", "", "", logs, dir.File("bulletin.ans"), page, ""});
  SaveButton(*f)->click();
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(FileExists(program_dir + "/" + kConfigFileName));
  EXPECT_TRUE(enabled);
}

// A first start: the dialog until a configuration is saved, then the main window filled.
TEST_F(SetupDialogTest, FirstStartSavesAConfigurationAndListsTheLogs) {
  program.settings = Settings{};
  ModalDriver driver({
      [&](QDialog& d) {
        EXPECT_EQ(Boxes(d), (std::vector<std::string>{"", "", "SomeWhere, USA", "", "", "", ""}));
        Press(d, "&Quit Without Saving");  // no, not without a configuration: it stays
        EXPECT_TRUE(d.isVisible());
        Type(d, {"My BBS", "Sy Sop", "SomeWhere, USA", logs, "", "", "3"});
        Press(d, "&Save Configuration And Exit");
      },
  });
  messages.answers = {Answer::No};
  EXPECT_EQ(RunWindowStartUp(*form), std::nullopt);
  EXPECT_EQ(driver.next, 1u);
  EXPECT_EQ(Ini(), Crlf({"My BBS", "Sy Sop", "SomeWhere, USA", logs, "", "", "3"}));
  // The scan came after the listing, and the day was saved as trimmed.
  EXPECT_EQ(ReadFile(logs + "/NVTALLY.ACT"), kListing);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].icon, Icon::Question);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"THERE WERE NO CALLERS FOUND FOR 3/20/97"}));
}

#ifndef _WIN32
// A listing slowed down as on a busy share: a first start waits for it and lists today's
// callers; a listing that never ends is waited for a few seconds only. From the main window the
// listing is never waited for.
struct SlowListing : SetupDialogTest {
  std::string interpreter;
  std::string real =
      host::NativePath(host::JoinPath(host::ExecutableDirectory(), host::kCommandInterpreterName));
  void SetUp() override {
    SetupDialogTest::SetUp();
    interpreter = dir.File("slow-cmd");
    WriteFile(logs + "/ACTIVITY.1", Crlf({std::string(40, '-'), "10:00 ANN [1] - X on 3/20/97",
                                          "10:30 Signed off", std::string(40, '-'), ""}));
  }
  double FirstStart() {
    ModalDriver driver({[&](QDialog& d) {
      Type(d, {"My BBS", "Sy Sop", "SomeWhere, USA", logs, "", "", "NONE"});
      Press(d, "&Save Configuration And Exit");
    }});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunWindowStartUp(*form), std::nullopt);
    EXPECT_EQ(driver.next, 1u);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
};

TEST_F(SlowListing, AFirstStartWaitsForTheListingAndShowsTodaysCallers) {
  const nvtest::BatchInterpreter slow(interpreter, "sleep 1; exec \"" + real + "\" \"$1\"");
  EXPECT_GE(FirstStart(), 1.0);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"10:00 ANN" + std::string(22, ' ') + "SOMEWHERE, USA" +
                                      std::string(11, ' ') + " 30  1  0  0  0  0"}));
}

TEST_F(SlowListing, AListingThatHangsIsWaitedForAFewSecondsOnly) {
  const std::string pid_file = dir.File("pid");
  const nvtest::BatchInterpreter hanging(interpreter, nvtest::HangingCommand(pid_file));
  const double waited = FirstStart();
  EXPECT_GE(waited, std::chrono::duration<double>(kListingWait).count());
  EXPECT_LT(waited, std::chrono::duration<double>(kListingWait).count() + 5);
  EXPECT_TRUE(nvtest::EndHangingCommand(pid_file));
  // Start-up went on as it always has without a log list: it says so and lists nobody.
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find("the log list"), std::string::npos);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"THERE WERE NO CALLERS FOUND FOR 3/20/97"}));
}

TEST_F(SlowListing, EditConfigurationStartsTheListingAndGoesOn) {
  const nvtest::BatchInterpreter slow(interpreter, "sleep 1; exec \"" + real + "\" \"$1\"");
  const std::unique_ptr<SetupDialog> f = nvtest::MenuSetupDialog(program);
  f->show();
  Type(*f, {"My BBS", "", "", logs, "", "", ""});
  const auto start = std::chrono::steady_clock::now();
  SaveButton(*f)->click();
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
  EXPECT_FALSE(f->isVisible());
  EXPECT_FALSE(FileExists(logs + "/NVTALLY.ACT"));
  EXPECT_TRUE(WaitForFile(logs + "/NVTALLY.ACT", kListing));
}
#endif

// A configuration without a log path would put the program's files in the root of the disk:
// the dialog comes instead, with the settings that are there.
TEST_F(SetupDialogTest, AConfigurationWithoutALogPathOpensTheDialog) {
  WriteFile(program_dir + "/" + kConfigFileName, Crlf({"My BBS", "Sy Sop", "Here", "  "}));
  ModalDriver driver({[&](QDialog& d) {
    EXPECT_EQ(Boxes(d), (std::vector<std::string>{"My BBS", "Sy Sop", "Here", "", "", "", ""}));
    Type(d, {"My BBS", "Sy Sop", "Here", logs, "", "", ""});
    Press(d, "&Save Configuration And Exit");
  }});
  EXPECT_EQ(RunWindowStartUp(*form), std::nullopt);
  EXPECT_EQ(driver.next, 1u);
  EXPECT_EQ(program.settings.log_path, logs);
}

// The list shows what was read and one message names what was not. The windows keep the tally
// files to themselves until the program ends.
TEST_F(SetupDialogTest, StartUpNamesTheLogsItCouldNotReadAndHoldsTheTallyFiles) {
  WriteFile(program_dir + "/" + kConfigFileName, Crlf({"BBS", "", "", logs, "", "", "NONE"}));
  WriteFile(logs + "/NVTALLY.ACT", Crlf({"ACTIVITY.1", "ACTIVITY.9"}));
  EXPECT_EQ(RunWindowStartUp(*form), std::nullopt);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text,
            "These files could not be read, so the list shows only what was:\nthe log \"" + logs +
                "/ACTIVITY.9\": file not found");
  EXPECT_EQ(messages.shown[0].icon, Icon::Exclamation);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"THERE WERE NO CALLERS FOUND FOR 3/20/97"}));

  host::File other;
  ASSERT_EQ(host::Open(logs + "/" + kRunLockName, host::OpenMode::ReadWrite, other),
            host::IoError::None);
  EXPECT_TRUE(host::SlotHeldElsewhere(other, 0));
  EXPECT_TRUE(host::SlotHeldElsewhere(other, 1));
}

// At a start, leaving the dialog means running without a configuration: the SysOp is asked once
// each time. No keeps the dialog with what was typed; Yes ends the run with status 3, writing
// nothing. So in both of start-up's loops: no NVTALLY.INI, and one without a log path.
TEST_F(SetupDialogTest, LeavingTheDialogAtAStartAsksWhetherToQuit) {
  const std::string ini = program_dir + "/" + kConfigFileName;
  const std::string without_log_path = Crlf({"My BBS", "", "", "  "});
  const struct {
    const char* how;
    bool ini_there;
    std::function<void(QDialog&)> leave;
  } cases[] = {
      {"Quit Without Saving", false, [](QDialog& d) { QuitButton(d)->click(); }},
      {"the close control", false, [](QDialog& d) { d.close(); }},
      {"Escape", true, [](QDialog& d) { nvtest::Press(d, Qt::Key_Escape); }},
      {"the close control", true, [](QDialog& d) { d.close(); }},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(ini);
    if (c.ini_there) WriteFile(ini, without_log_path);
    messages.shown.clear();
    messages.answers = {Answer::No, Answer::Yes};
    ModalDriver driver({[&](QDialog& d) {
      Type(d, {"Typed", "", "", logs, "", "", ""});
      c.leave(d);
      EXPECT_TRUE(d.isVisible()) << c.how;
      EXPECT_EQ(Boxes(d)[0], "Typed") << c.how;
      c.leave(d);
    }});
    EXPECT_EQ(RunWindowStartUp(*form), kExitNoConfiguration) << c.how;
    EXPECT_EQ(driver.next, 1u) << c.how;
    ASSERT_EQ(messages.shown.size(), 2u) << c.how;
    for (const auto& shown : messages.shown) {
      EXPECT_EQ(shown.text,
                "NVTally cannot run without a configuration.\n\nQuit NVTally without one? "
                "Nothing is saved.");
      EXPECT_EQ(shown.icon, Icon::Question);
      EXPECT_EQ(shown.buttons, Buttons::YesNoDefaultNo);
    }
    EXPECT_EQ(FileExists(ini), c.ini_there) << c.how;
    if (c.ini_there) {
      EXPECT_EQ(ReadFile(ini), without_log_path);
    }
    EXPECT_FALSE(FileExists(logs + "/NVTALLY.DAT")) << c.how;
    EXPECT_FALSE(FileExists(logs + "/CHECK.BAT")) << c.how;
  }
}

TEST_F(SetupDialogTest, FirstStartEndsWhenTheConfigurationCannotBeWritten) {
  program.program_dir = dir.File("read-only");
  messages.answers = {Answer::No, Answer::Yes};
  ModalDriver driver({[&](QDialog& d) {
    Type(d, {"My BBS", "", "", logs, "", "", ""});
    Press(d, "&Save Configuration And Exit");  // No: the dialog stays, to try again
    EXPECT_TRUE(d.isVisible());
    Press(d, "&Save Configuration And Exit");  // Yes: quit
  }});
  EXPECT_EQ(RunWindowStartUp(*form), kExitNoConfiguration);
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[1].icon, Icon::Question);
  EXPECT_EQ(messages.shown[1].buttons, Buttons::YesNo);
  EXPECT_FALSE(FileExists(logs + "/NVTALLY.DAT"));
}

// Save leaves the bundled help file in the log directory, where help requests then find it; one
// already there is the SysOp's and stays as it is.
TEST_F(SetupDialogTest, SavePlacesTheBundledHelpFileButNeverReplacesOne) {
  WriteFile(install_dir + "/NVTALLY.HLP", "bundled");
  const std::string own = dir.File("own logs");
  std::filesystem::create_directories(own);
  WriteFile(own + "/NVTALLY.HLP", "the SysOp's own");
  for (const auto& [log_dir, expected] : {std::pair{logs, "bundled"}, {own, "the SysOp's own"}}) {
    const std::unique_ptr<SetupDialog> f = nvtest::MenuSetupDialog(program);
    Type(*f, {"", "", "", log_dir, "", "", ""});
    SaveButton(*f)->click();
    EXPECT_EQ(ReadFile(log_dir + "/NVTALLY.HLP"), expected);
    EXPECT_EQ(HelpFilePath(program.settings.log_path, program.install_dir),
              log_dir + "\\NVTALLY.HLP");  // the new path, at once
  }
  EXPECT_TRUE(messages.shown.empty());
}

// At the first start the dialog is modal and the main window not yet shown: help works all the
// same, from the bundled copy, since the log directory has none before the first Save.
TEST_F(SetupDialogTest, SetupHelpWorksWhileTheFirstStartsDialogIsModal) {
  program.settings = Settings{};
  const std::string arguments = nvtest::InstallFakeHelpViewer(install_dir);
  std::optional<std::vector<std::string>> started;
  ModalDriver driver({[&](QDialog& d) {
    HelpAction(d)->trigger();
    started = nvtest::ViewerArguments(arguments);
    EXPECT_TRUE(d.isVisible());
    Type(d, {"", "", "", logs, "", "", ""});
    Press(d, "&Save Configuration And Exit");
  }});
  EXPECT_EQ(RunWindowStartUp(*form), std::nullopt);
  EXPECT_EQ(started, (std::vector<std::string>{install_dir + "/NVTALLY.HLP", "Setup"}));
}

}  // namespace
}  // namespace nv
