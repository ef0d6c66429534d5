#include "windows/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>

#include "core/messages.h"
#include "core/startup.h"
#include "core/tally.h"
#include "viewers/server_log.h"
#include "widgets/ansi_text.h"
#include "widgets/controls.h"
#include "widgets/fixed_font.h"
#include "widgets/owned_window.h"
#include "widgets/program_icon.h"
#include "widgets/twips.h"
#include "windows/caller_details_triggers.h"
#include "windows/report_view.h"
#include "windows/show_help_topic.h"

namespace nv {

void MainWindowFrame::closeEvent(QCloseEvent* event) {
  if (!isEnabled()) {
    event->ignore();
    return;
  }
  event->accept();
  if (on_close) on_close();
}

namespace {

// The window's inner area under the menu bar, in twips.
constexpr int kWidth = 9495;
constexpr int kHeight = 3870;

QLabel* MakePanel(QWidget* parent, const char* caption, int top) {
  auto* panel = new QLabel(FromAnsi(caption), parent);
  panel->setTextFormat(Qt::PlainText);
  panel->setGeometry(TwipsRect(195, top, 9255, 255));
  panel->setFont(FixedFont());
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  SetBackground(*panel, kLightGrey);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::WindowText, Qt::black);
  panel->setPalette(palette);
  return panel;
}

QPushButton* MakeButton(QGroupBox* frame, const char* caption, int left) {
  auto* button = new QPushButton(FromAnsi(caption), frame);
  button->setGeometry(TwipsRect(left, 240, 2175, 375));
  QFont font = QApplication::font();
  font.setPointSizeF(9.75);
  font.setBold(true);
  button->setFont(font);
  return button;
}

void BuildMenus(MainWindow& f) {
  QMenuBar* bar = f.window->menuBar();
  f.optionsMenu = bar->addMenu(FromAnsi("&Options"));
  f.setupAction = f.optionsMenu->addAction(FromAnsi("Edit &Configuration"));
  f.editLogsAction = f.optionsMenu->addAction(FromAnsi("&Edit Activity Logs"));
  f.optionsMenu->addSeparator();
  f.quitAction = f.optionsMenu->addAction(FromAnsi("&Quit"));
  f.helpMenu = bar->addMenu(FromAnsi("&Help"));
  f.contentsAction = f.helpMenu->addAction(FromAnsi("&Contents"));
  f.aboutAction = f.helpMenu->addAction(FromAnsi("&About"));
}

void Build(MainWindow& f) {
  f.window = std::make_unique<MainWindowFrame>();
  MainWindowFrame& w = *f.window;
  w.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
  w.setWindowTitle(FromAnsi(kMainTitle));
  SetProgramIcon(w);
  BuildMenus(f);

  // Controls keep their places whatever the size of the window: no layout.
  auto* inner = new QWidget(&w);
  w.setCentralWidget(inner);
  w.resize(Pixels(kWidth), Pixels(kHeight) + w.menuBar()->sizeHint().height());

  f.topLine = MakeTopLine(inner, 9480);

  f.headerPanel = MakePanel(inner, "Header Information", 120);
  f.callerList = new QListWidget(inner);
  f.callerList->setGeometry(TwipsRect(120, 360, 9255, 2310));
  f.callerList->setFont(FixedFont());
  f.callerList->setUniformItemSizes(true);
  f.callerList->setTextElideMode(Qt::ElideNone);
  QPalette list_palette = f.callerList->palette();
  list_palette.setColor(QPalette::Base, Qt::white);
  list_palette.setColor(QPalette::Text, Qt::black);
  f.callerList->setPalette(list_palette);
  f.totalsPanel = MakePanel(inner, "Total Statistics", 2760);

  f.buttonFrame = new QGroupBox(inner);
  f.buttonFrame->setGeometry(TwipsRect(120, 3000, 9255, 735));
  f.callerStatsButton = MakeButton(f.buttonFrame, "&Caller Stats", 120);
  f.gameStatsButton = MakeButton(f.buttonFrame, "&Game Stats", 2400);
  f.serverLogButton = MakeButton(f.buttonFrame, "&View Server Log", 4680);
  f.quitButton = MakeButton(f.buttonFrame, "&Quit NVTally", 6960);
}

void End(MainWindow& f, int status) {
  if (f.end_program) f.end_program(status);
}

void onCallerStats(MainWindow& f) {
  f.callerList->clear();
  FillCallerList(f, false);
  f.callerList->update();
  f.callerList->setFocus();
}

void onGameStats(MainWindow& f) { FillDoorList(f); }

void onServerLog(MainWindow& f) { OpenServerLog(*f.program, *f.viewer); }

// Quit NVTally: a tally file goes only when its day sum says it holds something.
void onQuitNVTally(MainWindow& f) {
  Program& p = *f.program;
  CloseEveryFile(p);
  DeleteTallyFiles(p.settings.log_path, true, p.totals.calls, p.totals.doors);
  End(f, kExitOk);
}

void onQuit(MainWindow& f) {
  Program& p = *f.program;
  CloseEveryFile(p);
  DeleteTallyFiles(p.settings.log_path, false, 0, 0);
  End(f, kExitOk);
}

// The dialog is modeless, but the main window stays disabled until it closes.
void onEditConfiguration(MainWindow& f) {
  f.window->setEnabled(false);
  f.setup_dialog = BuildSetupDialog(*f.program, false, [&f] { f.window->setEnabled(true); });
  KeepAboveOwner(*f.setup_dialog->window, *f.window);
  f.setup_dialog->window->show();
}

void onContents(MainWindow& f) { ShowHelpTopic(*f.program, "Introduction"); }

// Modeless, but the main window stays disabled until the box is dismissed.
void onAbout(MainWindow& f) {
  f.window->setEnabled(false);
  if (!f.about_box) {
    f.about_box = BuildAboutBox(*f.window, [&f] {
      f.window->setEnabled(true);
      f.window->activateWindow();
      f.callerList->setFocus();
    });
  }
  f.about_box->window->show();
  f.about_box->window->activateWindow();
  f.about_box->window->setFocus();
}

void onEditLogs(MainWindow& f) { LaunchEditor(f); }

// Closing by the close control ends the program and leaves the tally files.
void onClosed(MainWindow& f) { End(f, kExitOk); }

}  // namespace

std::unique_ptr<MainWindow> BuildMainWindow(Program& program) {
  auto form = std::make_unique<MainWindow>();
  MainWindow& f = *form;
  f.program = &program;
  Build(f);
  QObject::connect(f.callerStatsButton, &QPushButton::clicked, [&f] { onCallerStats(f); });
  QObject::connect(f.gameStatsButton, &QPushButton::clicked, [&f] { onGameStats(f); });
  f.viewer = std::make_unique<ViewerWindow>(f.window.get());
  QObject::connect(f.serverLogButton, &QPushButton::clicked, [&f] { onServerLog(f); });
  QObject::connect(f.quitButton, &QPushButton::clicked, [&f] { onQuitNVTally(f); });
  ConnectCallerDetails(*f.callerList, program, *f.viewer);
  QObject::connect(f.quitAction, &QAction::triggered, [&f] { onQuit(f); });
  QObject::connect(f.setupAction, &QAction::triggered, [&f] { onEditConfiguration(f); });
  QObject::connect(f.contentsAction, &QAction::triggered, [&f] { onContents(f); });
  QObject::connect(f.aboutAction, &QAction::triggered, [&f] { onAbout(f); });
  QObject::connect(f.editLogsAction, &QAction::triggered, [&f] { onEditLogs(f); });
  f.window->on_close = [&f] { onClosed(f); };
  return form;
}

}  // namespace nv
