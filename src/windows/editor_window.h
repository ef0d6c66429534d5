// Editor, the activity log editor: one text box filling the window, the File and Edit menus. The
// window is a shell around the editor's logic (editor/log_editor.h), which keeps its state.
#pragma once

#include <QMainWindow>
#include <QPlainTextEdit>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "editor/log_editor.h"

class QAction;
class QCloseEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMenu;

namespace nv {

struct MainWindow;

// The window itself, a class only for its close event.
class EditorWindow : public QMainWindow {
 public:
  using QMainWindow::QMainWindow;
  std::function<void()> on_close;

 protected:
  void closeEvent(QCloseEvent* event) override;
};

// textEdit, a class for its keys: it tells when a key types a character, and leaves the keys of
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
  // Counted from 1 as the items are numbered: Open, Save, Close, the separator, Exit.
  std::array<QAction*, 6> fileActions{};
  QMenu* editMenu = nullptr;
  std::array<QAction*, 3> editActions{};                   // Cut, Copy, Paste
  std::function<QString(QWidget& owner)> choose_log_file;  // the file-open dialog of File > Open

  EditorState state;
  MainWindow* form = nullptr;
};

inline constexpr int kFileOpen = 1, kFileSave = 2, kFileClose = 3, kFileExit = 5;
inline constexpr int kEditCut = 0, kEditCopy = 1, kEditPaste = 2;

// Options > Edit Activity Logs: the main window disabled, LogPath the current directory, a file
// chosen and loaded into a new editor.
void LaunchEditor(MainWindow& form);

// The text box's text as bytes, each line break one LF.
std::string TextBytes(const Editor& editor);

}  // namespace nv
