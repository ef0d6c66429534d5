// Editor, the activity log editor: one text box filling the window, the File and Edit menus. The
// window is a shell around the editor's logic (editor/log_editor.h), which keeps its state. Its
// controls keep their object names ("textEdit", "fileMenu", "openAction", ..., "findNextAction"),
// for tests and tools that look one up.
#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "core/program.h"
#include "editor/log_editor.h"
#include "widgets/open_dialog.h"

class QAction;
class QCloseEvent;
class QMenu;
class QPlainTextEdit;

namespace nv {

class Editor : public QMainWindow {
 public:
  // The text box's text as bytes, each line break one LF.
  std::string TextBytes() const;
  // What the editor's logic holds: the file, whether the SysOp has typed, the caption.
  const EditorState& state() const { return state_; }

 protected:
  // The close control discards the typing without a question.
  void closeEvent(QCloseEvent* event) override;

 private:
  friend std::unique_ptr<Editor> LaunchEditor(QWidget& owner, Program& program,
                                              const LogFileChooser& choose,
                                              std::function<void()> left);
  Editor(QWidget& owner, Program& program, const LogFileChooser& choose,
         std::function<void()> left);

  void BuildMenus();
  void BuildTextBox();
  void Connect();
  void ShowState();
  SaveOutcome Save();
  void Load(const std::string& name);
  void Leave();
  void CopySelection(bool cut);
  void Find(bool ask);

  void onOpen();
  void onClose();
  void onExit();
  void onEditMenuShown();
  void onPaste();

  Program& program_;
  LogFileChooser choose_log_file_;  // the file-open dialog of File > Open
  std::function<void()> left_;      // File > Exit or the close control, once the window is hidden
  EditorState state_;
  QString find_text_;  // what Find last looked for

  QPlainTextEdit* textEdit_ = nullptr;
  QMenu* editMenu_ = nullptr;
  QAction* openAction_ = nullptr;
  QAction* saveAction_ = nullptr;
  QAction* closeAction_ = nullptr;
  QAction* exitAction_ = nullptr;
  QAction* cutAction_ = nullptr;
  QAction* copyAction_ = nullptr;
  QAction* pasteAction_ = nullptr;
  QAction* findAction_ = nullptr;
  QAction* findNextAction_ = nullptr;
};

// Options > Edit Activity Logs: LogPath the current directory, a file chosen over `owner` and
// loaded into a new editor above it; nothing when no file was chosen. `left` runs when the SysOp
// leaves the editor, inside its handlers: the editor may be destroyed only after them.
std::unique_ptr<Editor> LaunchEditor(QWidget& owner, Program& program, const LogFileChooser& choose,
                                     std::function<void()> left);

}  // namespace nv
