// MainWindow, the main window: the day's report in a sorted list between a header panel and a
// totals panel, four buttons, the Options and Help menus.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

#include "core/program.h"
#include "widgets/open_dialog.h"
#include "windows/about_box.h"
#include "windows/editor_window.h"
#include "windows/setup_dialog.h"
#include "windows/viewer_window.h"

class QAction;
class QCloseEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

namespace nv {

// The window itself, a class only for its close event: while disabled it does not close.
class MainWindowFrame : public QMainWindow {
 public:
  std::function<void()> on_close;

 protected:
  void closeEvent(QCloseEvent* event) override;
};

struct MainWindow {
  std::unique_ptr<MainWindowFrame> window;
  QFrame* topLine = nullptr;
  QLabel* headerPanel = nullptr;  // the column header of the report in the list
  QListWidget* callerList = nullptr;
  QLabel* totalsPanel = nullptr;  // the totals line
  QGroupBox* buttonFrame = nullptr;
  QPushButton* callerStatsButton = nullptr;  // "&Caller Stats"
  QPushButton* gameStatsButton = nullptr;    // "&Game Stats"
  QPushButton* serverLogButton = nullptr;    // "&View Server Log"
  QPushButton* quitButton = nullptr;         // "&Quit NVTally"
  QMenu* optionsMenu = nullptr;
  QAction* setupAction = nullptr;
  QAction* editLogsAction = nullptr;
  QAction* quitAction = nullptr;
  QMenu* helpMenu = nullptr;
  QAction* contentsAction = nullptr;
  QAction* aboutAction = nullptr;

  Program* program = nullptr;
  // Ends the program with an exit status; set by whoever runs the event loop.
  std::function<void(int)> end_program;
  std::unique_ptr<SetupDialog> setup_dialog;  // the last one opened from the Options menu
  std::unique_ptr<ViewerWindow> viewer;       // after `window`, its owner
  std::unique_ptr<AboutBox> about_box;        // made at its first showing, then only hidden
  // The file-open dialog of Edit Activity Logs, owned by the window given; tests script it.
  std::function<QString(QWidget& owner)> choose_log_file = ShowOpenDialog;
  std::unique_ptr<Editor> editor;  // while the editor is open; after `window`, its owner
};

// Builds the window, not shown, with its handlers connected.
std::unique_ptr<MainWindow> BuildMainWindow(Program& program);

}  // namespace nv
