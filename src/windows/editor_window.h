// Editor, the activity log editor: one text box filling the window, the File and Edit menus. The
// window is a shell around the editor's logic (editor/log_editor.h), which keeps its state.
#pragma once

#include <QMainWindow>
#include <QPlainTextEdit>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "core/program.h"
#include "editor/log_editor.h"
#include "widgets/open_dialog.h"

class QAction;
class QCloseEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMenu;

namespace nv {

// The window itself, a class only for its close event.
class EditorWindow : public QMainWindow {
 public:
  using QMainWindow::QMainWindow;
  std::function<void()> on_close;

 protected:
  void closeEvent(QCloseEvent* event) override;
};

// The text box, a class for its keys: it tells when a key types a character, and leaves the keys of
// Cut, Copy and Paste to the Edit menu, whose items decide whether they act.
class EditorTextBox : public QPlainTextEdit {
 public:
  std::function<void()> on_typed;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
};

struct Editor {
  std::unique_ptr<EditorWindow> window;  // owned by the main window, above it
  EditorTextBox* textEdit = nullptr;
  QMenu* fileMenu = nullptr;
  QAction* openAction = nullptr;
  QAction* saveAction = nullptr;
  QAction* closeAction = nullptr;
  QAction* exitAction = nullptr;
  QMenu* editMenu = nullptr;
  QAction* cutAction = nullptr;
  QAction* copyAction = nullptr;
  QAction* pasteAction = nullptr;
  LogFileChooser choose_log_file;  // the file-open dialog of File > Open

  EditorState state;
  Program* program = nullptr;
  std::function<void()> left;  // File > Exit or the close control, once the window is hidden
};

// Options > Edit Activity Logs: LogPath the current directory, a file chosen over `owner` and
// loaded into a new editor above it; nothing when no file was chosen. `left` runs when the SysOp
// leaves the editor, inside its handlers: the editor may be destroyed only after them.
std::unique_ptr<Editor> LaunchEditor(QWidget& owner, Program& program, const LogFileChooser& choose,
                                     std::function<void()> left);

// The text box's text as bytes, each line break one LF.
std::string TextBytes(const Editor& editor);

}  // namespace nv
