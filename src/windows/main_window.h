// The main window: the day's report in a sorted list between a header panel and a totals panel,
// four buttons, the Options and Help menus. It keeps its widgets to itself (each has an object
// name, for tests and tools that look one up) and owns the windows it opens.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

#include "core/program.h"
#include "widgets/open_dialog.h"
#include "windows/about_box.h"
#include "windows/editor_window.h"
#include "windows/log_follower.h"
#include "windows/report_view.h"
#include "windows/setup_dialog.h"
#include "windows/status_line.h"
#include "windows/viewer_window.h"

class QCloseEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace nv {

class MainWindow : public QMainWindow {
 public:
  // Built, not shown, with its handlers connected.
  explicit MainWindow(Program& program);

  Program& program() const { return program_; }
  // Ends the program with an exit status; set by whoever runs the event loop.
  void SetEndProgram(std::function<void(int)> end_program);
  // The file-open dialog of Edit Activity Logs; tests and tools script it.
  void SetLogFileChooser(LogFileChooser choose);
  // Start-up's filling: the caption, then the caller list with the client mark and the totals,
  // and in the status bar the node logs of the day that the log list leaves out.
  void ShowStartingReport();

  // The windows it has opened, while they are there; the viewer is always there.
  SetupDialog* setupDialog() const { return setup_dialog_.get(); }
  AboutBox* aboutBox() const { return about_box_.get(); }
  Editor* editor() const { return editor_.get(); }
  ViewerWindow& viewer() const { return *viewer_; }
  // Options > Follow The Logs, off at every start.
  LogFollower& follower() const { return *follower_; }

 protected:
  // While disabled it does not close; closing by the close control ends the program and leaves
  // the tally files.
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void Build();
  void Connect();
  ReportView Report() const;
  void End(int status);
  void Reactivate();
  // The report the list shows now, filled again from the tally files.
  void RefillReport();
  void ShowUnlistedLogs();
  void FitStatusBar();

  void onCallerStats();
  void onGameStats();
  void onServerLog();
  void onQuitNVTally();
  void onQuit();
  void onEditConfiguration();
  void onEditLogs();
  void onEditorLeft();
  void onContents();
  void onAbout();
  void onFollowLogs(bool on);
  void onFollowChanged(const BoardTally& tally);
  void onFollowLooked();

  Program& program_;
  std::function<void(int)> end_program_;
  LogFileChooser choose_log_file_ = ShowOpenDialog;

  QFrame* topLine_ = nullptr;
  QLabel* headerPanel_ = nullptr;  // the column header of the report in the list
  QListWidget* callerList_ = nullptr;
  QLabel* totalsPanel_ = nullptr;
  QGroupBox* buttonFrame_ = nullptr;
  QPushButton* callerStatsButton_ = nullptr;
  QPushButton* gameStatsButton_ = nullptr;
  QPushButton* serverLogButton_ = nullptr;
  QPushButton* quitButton_ = nullptr;
  StatusLine* statusLine_ = nullptr;  // in the status bar

  enum class Shown { StartList, CallerStats, GameStats };
  Shown shown_ = Shown::StartList;
  QAction* setupAction_ = nullptr;
  QAction* editLogsAction_ = nullptr;
  QAction* followAction_ = nullptr;
  QAction* quitAction_ = nullptr;
  QAction* contentsAction_ = nullptr;
  QAction* aboutAction_ = nullptr;

  // Destroyed before the widgets, in the reverse order: the editor first, the setup dialog last.
  std::unique_ptr<SetupDialog> setup_dialog_;  // the last one opened from the Options menu
  std::unique_ptr<ViewerWindow> viewer_;
  std::unique_ptr<AboutBox> about_box_;  // made at its first showing, then only hidden
  std::unique_ptr<Editor> editor_;       // while the editor is open
  std::unique_ptr<LogFollower> follower_;
  BoardTally followed_;  // the last tally of the followed logs
  QTime changed_at_;     // when it was made
};

}  // namespace nv
