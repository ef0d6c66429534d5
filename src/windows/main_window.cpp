/*
 * Shows the day's callers or doors in one list between a header and a totals panel, and starts the
 * other windows from its menus and buttons. The report functions fill these three widgets through
 * the ReportView that Report() gives them, and shown_ remembers which report is up, so that an
 * update from the log follower refills the same one. The setup dialog, log editor and about box
 * are modeless: this window disables itself while one is open, and a callback enables it again.
 * Every way out goes through End, which hands the exit status to the function set by
 * SetEndProgram.
 */
#include "windows/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTime>
#include <QTimer>

#include "core/messages.h"
#include "core/startup.h"
#include "core/tally.h"
#include "core/unlisted_logs.h"
#include "core/work_files.h"
#include "reports/caller_list.h"
#include "viewers/server_log.h"
#include "widgets/ansi_text.h"
#include "widgets/controls.h"
#include "widgets/fixed_cells.h"
#include "widgets/fixed_font.h"
#include "widgets/owned_window.h"
#include "widgets/program_icon.h"
#include "widgets/sorted_list.h"
#include "widgets/twips.h"
#include "windows/caller_details_triggers.h"
#include "windows/show_help_topic.h"

namespace nv {

namespace {

// The window's inner area under the menu bar, in twips.
constexpr int kWidth = 9495;
// The lowest control, the button frame, ends at 3000 + 735 = 3735, which leaves 135 twips below
// it.
constexpr int kHeight = 3870;

QLabel* MakePanel(QWidget* parent, const char* name, const char* caption, int top) {
  auto* panel = new QLabel(FromAnsi(caption), parent);
  panel->setObjectName(QLatin1String(name));
  // Otherwise QLabel guesses the format, and text that looks like markup would be drawn as rich
  // text.
  panel->setTextFormat(Qt::PlainText);
  panel->setGeometry(TwipsRect(195, top, 9255, 255));
  panel->setFont(FixedFont());
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  SetBackground(*panel, kLightGrey);
  QPalette palette = panel->palette();
  // The background is a fixed light grey, so the text colour is fixed too; a dark desktop theme
  // would otherwise put light text on it.
  palette.setColor(QPalette::WindowText, Qt::black);
  panel->setPalette(palette);
  return panel;
}

QPushButton* MakeButton(QGroupBox* frame, const char* name, const char* caption, int left) {
  auto* button = new QPushButton(FromAnsi(caption), frame);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(TwipsRect(left, 240, 2175, 375));
  QFont font = QApplication::font();
  font.setPointSizeF(9.75);
  font.setBold(true);
  button->setFont(font);
  return button;
}

QAction* AddAction(QMenu& menu, const char* name, const char* caption) {
  QAction* action = menu.addAction(FromAnsi(caption));
  action->setObjectName(QLatin1String(name));
  return action;
}

QMenu* AddMenu(QMenuBar& bar, const char* name, const char* title) {
  QMenu* menu = bar.addMenu(FromAnsi(title));
  menu->setObjectName(QLatin1String(name));
  return menu;
}

}  // namespace

MainWindow::MainWindow(Program& program) : program_(program) {
  // The order matters: Connect hands out *viewer_, and the Follow action's handler uses follower_,
  // so both must exist by then, as must the widgets from Build.
  Build();
  viewer_ = std::make_unique<ViewerWindow>(this);
  follower_ = std::make_unique<LogFollower>(
      program_, [this](const BoardTally& tally) { onFollowChanged(tally); },
      [this] { onFollowLooked(); });
  Connect();
}

void MainWindow::SetEndProgram(std::function<void(int)> end_program) {
  end_program_ = std::move(end_program);
}

void MainWindow::SetLogFileChooser(LogFileChooser choose) { choose_log_file_ = std::move(choose); }

void MainWindow::ShowStartingReport() {
  setWindowTitle(FromAnsi(kMainTitle));
  // True asks for the list as start-up shows it. RefillReport passes the same for
  // Shown::StartList, and onCallerStats passes false.
  FillCallerList(Report(), program_, true);
  ShowUnlistedLogs();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Disabled means that a dialog, the editor or the about box is open; the window must not close
  // beneath it.
  if (!isEnabled()) {
    event->ignore();
    return;
  }
  event->accept();
  // Unlike the two Quit handlers, this deletes no tally files. RunInteractive closes the open
  // files once the event loop has ended.
  End(kExitOk);
}

void MainWindow::BuildMenus() {
  QMenuBar& bar = *menuBar();
  QMenu& options = *AddMenu(bar, "optionsMenu", "&Options");
  setupAction_ = AddAction(options, "setupAction", "Edit &Configuration");
  editLogsAction_ = AddAction(options, "editLogsAction", "&Edit Activity Logs");
  options.addSeparator();
  followAction_ = AddAction(options, "followAction", "&Follow The Logs");
  // Being checkable, the action emits toggled for a click and also when code unchecks it, as
  // onFollowChanged does.
  followAction_->setCheckable(true);
  options.addSeparator();
  quitAction_ = AddAction(options, "quitAction", "&Quit");
  QMenu& help = *AddMenu(bar, "helpMenu", "&Help");
  contentsAction_ = AddAction(help, "contentsAction", "&Contents");
  aboutAction_ = AddAction(help, "aboutAction", "&About");
}

void MainWindow::Build() {
  // CustomizeWindowHint turns the default title bar hints off, so just those named here remain;
  // there is no maximize button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(FromAnsi(kMainTitle));
  SetProgramIcon(*this);
  BuildMenus();

  // Controls keep their places whatever the size of the window: no layout.
  auto* inner = new QWidget(this);
  setCentralWidget(inner);
  // kHeight covers the inner area alone, so the menu bar's height is added, or the bar would cut
  // into the room for the buttons.
  resize(Pixels(kWidth), Pixels(kHeight) + menuBar()->sizeHint().height());

  topLine_ = MakeTopLine(inner, 9480);
  topLine_->setObjectName(QStringLiteral("topLine"));

  headerPanel_ = MakePanel(inner, "headerPanel", "Header Information", 120);
  callerList_ = new QListWidget(inner);
  callerList_->setObjectName(QStringLiteral("callerList"));
  callerList_->setGeometry(TwipsRect(120, 360, 9255, 2310));
  UseFixedCells(*callerList_);
  // The view may measure one row and use its size for all, which keeps long lists quick. Rows must
  // therefore all have the same height.
  callerList_->setUniformItemSizes(true);
  callerList_->setTextElideMode(Qt::ElideNone);
  QPalette list_palette = callerList_->palette();
  list_palette.setColor(QPalette::Base, Qt::white);
  list_palette.setColor(QPalette::Text, Qt::black);
  callerList_->setPalette(list_palette);
  SetReportName(*callerList_, kCallerReportName, kCallerHeader);
  totalsPanel_ = MakePanel(inner, "totalsPanel", "Total Statistics", 2760);

  buttonFrame_ = new QGroupBox(inner);
  buttonFrame_->setObjectName(QStringLiteral("buttonFrame"));
  buttonFrame_->setGeometry(TwipsRect(120, 3000, 9255, 735));
  // Each button is 2175 wide and starts 2280 after the one before, a gap of 105. The last ends at
  // 6960 + 2175 = 9135, inside the frame's 9255.
  callerStatsButton_ = MakeButton(buttonFrame_, "callerStatsButton", "&Caller Stats", 120);
  gameStatsButton_ = MakeButton(buttonFrame_, "gameStatsButton", "&Game Stats", 2400);
  serverLogButton_ = MakeButton(buttonFrame_, "serverLogButton", "&View Server Log", 4680);
  quitButton_ = MakeButton(buttonFrame_, "quitButton", "&Quit NVTally", 6960);

  statusLine_ = new StatusLine(this);
  statusBar()->addWidget(statusLine_, 1);
  statusBar()->setSizeGripEnabled(false);
  // Starts hidden, with the window sized without it; FitStatusBar adds the height when it first
  // shows the bar.
  statusBar()->hide();
}

void MainWindow::Connect() {
  connect(callerStatsButton_, &QPushButton::clicked, this, [this] { onCallerStats(); });
  connect(gameStatsButton_, &QPushButton::clicked, this, [this] { onGameStats(); });
  connect(serverLogButton_, &QPushButton::clicked, this, [this] { onServerLog(); });
  connect(quitButton_, &QPushButton::clicked, this, [this] { onQuitNVTally(); });
  ConnectCallerDetails(*callerList_, program_, *viewer_);
  connect(quitAction_, &QAction::triggered, this, [this] { onQuit(); });
  connect(setupAction_, &QAction::triggered, this, [this] { onEditConfiguration(); });
  connect(contentsAction_, &QAction::triggered, this, [this] { onContents(); });
  connect(aboutAction_, &QAction::triggered, this, [this] { onAbout(); });
  connect(editLogsAction_, &QAction::triggered, this, [this] { onEditLogs(); });
  // Connected to toggled, not triggered, which stays silent when setChecked is called: following
  // also has to stop when onFollowChanged clears the check mark.
  connect(followAction_, &QAction::toggled, this, [this](bool on) { onFollowLogs(on); });
}

ReportView MainWindow::Report() const { return {*headerPanel_, *callerList_, *totalsPanel_}; }

void MainWindow::End(int status) {
  // Does nothing until SetEndProgram has been called.
  if (end_program_) end_program_(status);
}

// Back from a window that kept it disabled.
void MainWindow::Reactivate() {
  // Enabled first, since a disabled window and its children cannot take the focus set below.
  setEnabled(true);
  activateWindow();
  callerList_->setFocus();
}

void MainWindow::onCallerStats() {
  shown_ = Shown::CallerStats;
  // Emptied before FillCallerList, as in RefillReport; FillDoorList is called without this step in
  // both places.
  callerList_->clear();
  FillCallerList(Report(), program_, false);
  callerList_->update();
  callerList_->setFocus();
}

void MainWindow::onGameStats() {
  shown_ = Shown::GameStats;
  FillDoorList(Report(), program_);
}

void MainWindow::onServerLog() { OpenServerLog(ReadingOf(program_), *viewer_); }

// Quit NVTally: a tally file goes only when its day sum says it holds something.
void MainWindow::onQuitNVTally() {
  // Files are closed before the deletion, as Windows may refuse to delete one that is still open.
  CloseEveryFile(program_);
  DeleteTallyFiles(program_.settings.log_path, true, program_.totals.calls, program_.totals.doors);
  End(kExitOk);
}

void MainWindow::onQuit() {
  CloseEveryFile(program_);
  // The menu's Quit passes false and zeros where the button passes true and the day's sums, so
  // those sums have no part in this deletion.
  DeleteTallyFiles(program_.settings.log_path, false, 0, 0);
  End(kExitOk);
}

// The dialog is modeless, but the main window stays disabled until it closes.
void MainWindow::onEditConfiguration() {
  // Disabled before the dialog is built; the callback given to it is what enables the window
  // again. A closed dialog stays in setup_dialog_ until the next one replaces it.
  setEnabled(false);
  setup_dialog_ =
      std::make_unique<SetupDialog>(program_, SetupShowing::FromMenu, [this] { setEnabled(true); });
  KeepAboveOwner(*setup_dialog_, *this);
  setup_dialog_->show();
}

// The main window stays disabled while the editor is open.
void MainWindow::onEditLogs() {
  setEnabled(false);
  editor_ = LaunchEditor(*this, program_, choose_log_file_, [this] { onEditorLeft(); });
  // A null result means no editor was opened, so onEditorLeft would not come to enable the window;
  // that is done here instead.
  if (editor_) return;
  setEnabled(true);
  callerList_->setFocus();
}

void MainWindow::onEditorLeft() {
  Reactivate();
  // Not destroyed inside its own handlers: once they are done, unless a new editor has come.
  QTimer::singleShot(0, this, [this, left = editor_.get()] {
    // The captured pointer is compared but not followed, as onEditLogs may have replaced and
    // destroyed that editor before this runs.
    if (editor_.get() == left) editor_.reset();
  });
}

void MainWindow::onContents() {
  ShowHelpTopic(program_.settings.log_path, program_.install_dir, program_.messages,
                "Introduction");
}

// Modeless, but the main window stays disabled until the box is dismissed.
void MainWindow::onAbout() {
  setEnabled(false);
  // Made at the first use and kept, so later calls show the same box again.
  if (!about_box_) about_box_ = std::make_unique<AboutBox>(*this, [this] { Reactivate(); });
  about_box_->show();
  about_box_->activateWindow();
  about_box_->setFocus();
}

void MainWindow::onFollowLogs(bool on) {
  // The first reading runs on its own thread and reports back through the event loop, so the
  // "Reading the logs..." text is in place before any result can replace it.
  follower_->SetFollowing(on);
  statusLine_->SetFollowing(on ? StatusLine::Text{QStringLiteral("Reading the logs..."), {}}
                               : StatusLine::Text{});
  // Comes after SetFollowing, as it asks the follower whether it is following.
  FitStatusBar();
}

void MainWindow::onFollowChanged(const BoardTally& tally) {
  // Unchecking runs onFollowLogs(false) at once through toggled. The follower is then off, so it
  // skips its looked callback and the cleared status text stays cleared.
  if (!tally.written) {
    // The failure was reported; a tally that cannot be written cannot be followed.
    followAction_->setChecked(false);
    return;
  }
  // Kept for onFollowLooked, which also runs after readings that found nothing new: the time of
  // the look moves on while the tally and the time of the change stay.
  followed_ = tally;
  changed_at_ = QTime::currentTime();
  RefillReport();
}

void MainWindow::onFollowLooked() {
  statusLine_->SetFollowing(
      FollowingText(QTime::currentTime(), changed_at_, followed_, program_.scan));
}

// Named once a run, at the start: a node added later is named at the next.
void MainWindow::ShowUnlistedLogs() {
  QStringList names, sentences;
  for (const std::string& name : FindUnlistedLogs(program_.settings.log_path, program_.today_key)) {
    // The two lists run in step: short names for the one line of text, and a full sentence on each
    // for the longer text.
    names << FromAnsi(name);
    sentences << FromAnsi(UnlistedLogText(name, program_.today_key));
  }
  if (names.isEmpty()) return;
  statusLine_->SetUnlisted({QStringLiteral("Left out, not in ") + FromAnsi(kLogListName) +
                                QStringLiteral(": ") + names.join(QStringLiteral(", ")),
                            sentences.join(QLatin1Char('\n'))});
  FitStatusBar();
}

// The status bar below the buttons is there while the logs are followed or a log is left out:
// the window grows by its height, so every control keeps its place.
void MainWindow::FitStatusBar() {
  const bool wanted = follower_->following() || statusLine_->HasUnlisted();
  // isHidden tells whether the bar itself was hidden, even while the window is not yet on screen,
  // when isVisible would be false either way. Without this return a second call would add or take
  // the bar's height twice.
  if (wanted == !statusBar()->isHidden()) return;
  const int bar = statusBar()->sizeHint().height();
  statusBar()->setVisible(wanted);
  // With a bar 22 pixels high, a window of 300 grows to 322 and later returns to 300.
  resize(width(), height() + (wanted ? bar : -bar));
}

// The selected line is found again by the name of its caller or door, as its counts may have
// changed; the list scrolls back to where it was.
void MainWindow::RefillReport() {
  const QListWidgetItem* current = callerList_->currentItem();
  const bool had_current = current != nullptr;
  // Copied now, because refilling deletes the items and leaves `current` dangling; only
  // had_current is used after that.
  const std::string selected = current ? RowName(*current) : std::string();
  const int row = callerList_->currentRow();
  const int scrolled = callerList_->verticalScrollBar()->value();
  QWidget* const focused = QApplication::focusWidget();
  switch (shown_) {
    case Shown::StartList:
    case Shown::CallerStats:
      callerList_->clear();
      FillCallerList(Report(), program_, shown_ == Shown::StartList);
      break;
    case Shown::GameStats:
      FillDoorList(Report(), program_);
      break;
  }
  if (had_current) {
    int found = -1;
    // Stops at the first row of that name. An empty name matches nothing, so the row number
    // decides instead.
    for (int i = 0; i < callerList_->count() && found < 0 && !selected.empty(); ++i) {
      if (RowName(*callerList_->item(i)) == selected) found = i;
    }
    // If the name is gone the same row is taken, or the last: row 7 in a list now of five rows
    // becomes min(7, 4) = 4. An empty list gives -1, which means no current row.
    callerList_->setCurrentRow(found >= 0 ? found : std::min(row, callerList_->count() - 1));
  }
  // After setCurrentRow, which may itself scroll to bring the row into view. A value past the new
  // end is held to the scroll bar's range.
  callerList_->verticalScrollBar()->setValue(scrolled);
  // focusWidget covers the whole application, so this may be a control in another of its windows.
  if (focused) focused->setFocus();
}

}  // namespace nv
