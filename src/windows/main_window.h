// Form1, the main window: the day's report in a sorted list between a header panel and a totals
// panel, four buttons, the Options and Help menus.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

#include "core/program.h"
#include "windows/about_box.h"
#include "windows/editor_window.h"
#include "widgets/open_dialog.h"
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
class Form1Window : public QMainWindow {
 public:
  std::function<void()> on_close;

 protected:
  void closeEvent(QCloseEvent* event) override;
};

struct Form1 {
  std::unique_ptr<Form1Window> window;
  QFrame* Line1 = nullptr;
  QLabel* Panel3D1 = nullptr;  // the column header of the report in the list
  QListWidget* List1 = nullptr;
  QLabel* Panel3D2 = nullptr;  // the totals line
  QGroupBox* Frame1 = nullptr;
  QPushButton* Command3D1 = nullptr;  // "&Caller Stats"
  QPushButton* Command3D2 = nullptr;  // "&Game Stats"
  QPushButton* Command3D3 = nullptr;  // "&View Server Log"
  QPushButton* Command3D4 = nullptr;  // "&Quit NVTally"
  QMenu* Options = nullptr;
  QAction* Setup = nullptr;
  QAction* EditActivity = nullptr;
  QAction* Quit = nullptr;
  QMenu* Help = nullptr;
  QAction* Contents = nullptr;
  QAction* About = nullptr;

  Program* program = nullptr;
  // Ends the program with an exit status; set by whoever runs the event loop.
  std::function<void(int)> end_program;
  std::unique_ptr<Form3> setup_dialog;   // the last one opened from the Options menu
  std::unique_ptr<ViewerWindow> viewer;  // after `window`, its owner
  std::unique_ptr<Form2> about_box;      // made at its first showing, then only hidden
  // The file-open dialog of Edit Activity Logs, owned by the window given; tests script it.
  std::function<QString(QWidget& owner)> CMDialog1 = ShowOpenDialog;
  std::unique_ptr<Editor> editor;  // while the editor is open; after `window`, its owner
};

// Builds the window, not shown, with its handlers connected.
std::unique_ptr<Form1> BuildForm1(Program& program);

}  // namespace nv
