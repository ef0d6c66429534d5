#include "windows/editor_window.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "core/text.h"
#include "widgets/ansi_text.h"
#include "widgets/centre_on_screen.h"
#include "widgets/controls.h"
#include "widgets/fixed_font.h"
#include "widgets/owned_window.h"
#include "widgets/program_icon.h"
#include "widgets/qt_messages.h"
#include "widgets/twips.h"

namespace nv {

namespace {

// The text box's area under the menu bar, in twips.
constexpr int kWidth = 9540;
constexpr int kHeight = 3900;

bool IsEditKey(const QKeyEvent* key) {
  return key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Copy) ||
         key->matches(QKeySequence::Paste);
}

// File names are the host's own bytes, not text of the code page: they go to and from the
// windows as the host's file functions take them.
std::string PathBytes(const QString& name) { return QFile::encodeName(name).toStdString(); }
QString PathText(const std::string& bytes) {
  return QFile::decodeName(QByteArray::fromStdString(bytes));
}

// Puts what the logic says into the window: the caption and File > Close.
void ShowState(Editor& e) {
  e.window->setWindowTitle(PathText(e.state.caption));
  e.closeAction->setEnabled(e.state.close_enabled);
}

QAction* AddAction(QMenu& menu, const char* caption, QKeySequence shortcut = {}) {
  QAction* action = menu.addAction(FromAnsi(caption));
  action->setShortcut(shortcut);
  return action;
}

std::unique_ptr<Editor> Build(QWidget& owner, Program& program, const LogFileChooser& choose) {
  auto editor = std::make_unique<Editor>();
  Editor& e = *editor;
  e.program = &program;
  e.choose_log_file = choose;
  // The fixed border cannot be dragged; Windows draws it so, other window systems ignore it.
  e.window = std::make_unique<EditorWindow>(
      &owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                  Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                  Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint |
                  Qt::MSWindowsFixedSizeDialogHint);
  EditorWindow& w = *e.window;
  w.setWindowTitle(FromAnsi(kEditorTitle));
  SetProgramIcon(w);

  e.fileMenu = w.menuBar()->addMenu(FromAnsi("&File"));
  e.openAction = AddAction(*e.fileMenu, "&Open");
  e.saveAction = AddAction(*e.fileMenu, "&Save");
  e.closeAction = AddAction(*e.fileMenu, "&Close");
  e.closeAction->setEnabled(false);
  e.fileMenu->addSeparator();
  e.exitAction = AddAction(*e.fileMenu, "E&xit");
  e.editMenu = w.menuBar()->addMenu(FromAnsi("&Edit"));
  e.cutAction = AddAction(*e.editMenu, "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X));
  e.copyAction = AddAction(*e.editMenu, "C&opy", QKeySequence(Qt::CTRL | Qt::Key_C));
  e.pasteAction = AddAction(*e.editMenu, "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V));

  // As the central widget the box fills the inner area at every size, maximized or restored.
  e.textEdit = new EditorTextBox;
  EditorTextBox& t = *e.textEdit;
  w.setCentralWidget(&t);
  t.setFont(FixedFont());
  t.setLineWrapMode(QPlainTextEdit::NoWrap);
  t.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  t.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  t.setContextMenuPolicy(Qt::NoContextMenu);  // Cut, Copy and Paste are the Edit menu's
  // The selection stays visible while the box has no focus.
  QPalette palette = t.palette();
  for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
    palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
  t.setPalette(palette);
  t.setAccessibleName(FromAnsi("Log text"));
  t.setAccessibleDescription(FromAnsi("The text of the file being edited"));
  w.resize(Pixels(kWidth), Pixels(kHeight) + w.menuBar()->sizeHint().height());
  CentreOnScreen(w, 0);
  KeepAboveOwner(w, owner);
  SetBoxOwner(program.messages, &w);
  return editor;
}

SaveOutcome Save(Editor& e) {
  return SaveLogFile(e.state, e.state.EditorFile, TextBytes(e), *e.program);
}

void Load(Editor& e, const std::string& name) {
  if (LoadLogFile(e.state, name, *e.program) != LoadOutcome::Loaded) return;
  e.textEdit->setPlainText(
      FromAnsi(std::string_view(*e.state.loaded).substr(0, e.state.shown_length)));
  ShowState(e);
}

void Leave(Editor& e) {
  e.window->hide();
  if (e.left) e.left();
}

void onOpen(Editor& e) {
  if (!SaveLetsGoOn(Save(e))) return;
  e.state.EditorFile = PathBytes(e.choose_log_file(*e.window));
  Load(e, e.state.EditorFile);
  e.textEdit->setFocus();
}

void onClose(Editor& e) {
  if (!SaveLetsGoOn(Save(e))) return;
  e.textEdit->clear();
  CloseLogFile(e.state);
  ShowState(e);
}

void onExit(Editor& e) {
  if (!SaveLetsGoOn(Save(e))) return;
  CloseEveryFile(*e.program);
  Leave(e);
}

// The state the items get here is the state their shortcuts keep until the menu opens again.
void onEditMenuShown(Editor& e) {
  const bool selected = e.textEdit->textCursor().hasSelection();
  e.cutAction->setEnabled(selected);
  e.copyAction->setEnabled(selected);
  e.pasteAction->setEnabled(true);
}

QString SelectedText(const Editor& e) {
  return e.textEdit->textCursor().selectedText().replace(QChar::ParagraphSeparator,
                                                         QLatin1Char('\n'));
}

// Cut and Copy put the selection alone on the clipboard; Cut then removes it.
void CopySelection(Editor& e, bool cut) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(SelectedText(e));
  if (!cut) return;
  QTextCursor cursor = e.textEdit->textCursor();
  cursor.removeSelectedText();
  e.textEdit->setTextCursor(cursor);
}

void onPaste(Editor& e) {
  QTextCursor cursor = e.textEdit->textCursor();
  cursor.insertText(QGuiApplication::clipboard()->text());
  e.textEdit->setTextCursor(cursor);
}

void Connect(Editor& e) {
  QObject::connect(e.openAction, &QAction::triggered, [&e] { onOpen(e); });
  QObject::connect(e.saveAction, &QAction::triggered, [&e] { Save(e); });
  QObject::connect(e.closeAction, &QAction::triggered, [&e] { onClose(e); });
  QObject::connect(e.exitAction, &QAction::triggered, [&e] { onExit(e); });
  QObject::connect(e.cutAction, &QAction::triggered, [&e] { CopySelection(e, true); });
  QObject::connect(e.copyAction, &QAction::triggered, [&e] { CopySelection(e, false); });
  QObject::connect(e.pasteAction, &QAction::triggered, [&e] { onPaste(e); });
  QObject::connect(e.editMenu, &QMenu::aboutToShow, [&e] { onEditMenuShown(e); });
  e.textEdit->on_typed = [&e] { e.state.EditorDirty = true; };
  // The close control discards the typing without a question.
  e.window->on_close = [&e] { Leave(e); };
}

}  // namespace

void EditorWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  if (on_close) on_close();
}

bool EditorTextBox::event(QEvent* event) {
  // Not taken by the box: the keys go to the Edit menu's shortcuts.
  if (event->type() == QEvent::ShortcutOverride && IsEditKey(static_cast<QKeyEvent*>(event))) {
    event->ignore();
    return true;
  }
  return QPlainTextEdit::event(event);
}

void EditorTextBox::keyPressEvent(QKeyEvent* event) {
  // Here only while the menu item is disabled, or by another key for the same: nothing happens.
  if (IsEditKey(event)) return;
  const QString text = event->text();
  if (event->key() != Qt::Key_Delete && !text.isEmpty() && TypesACharacter(text[0].unicode()) &&
      on_typed)
    on_typed();
  QPlainTextEdit::keyPressEvent(event);
}

void EditorTextBox::inputMethodEvent(QInputMethodEvent* event) {
  if (!event->commitString().isEmpty() && on_typed) on_typed();
  QPlainTextEdit::inputMethodEvent(event);
}

std::string TextBytes(const Editor& editor) {
  QString text = editor.textEdit->document()->toRawText();
  return ToAnsi(text.replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
}

std::unique_ptr<Editor> LaunchEditor(QWidget& owner, Program& program, const LogFileChooser& choose,
                                     std::function<void()> left) {
  // Stays the current directory after the launch; where it cannot be, the dialog opens
  // wherever the system puts it.
  QDir::setCurrent(PathText(host::NativePath(program.settings.log_path)));
  const std::string chosen = PathBytes(choose(owner));
  if (Trim(chosen).empty()) return nullptr;
  std::unique_ptr<Editor> editor = Build(owner, program, choose);
  Editor& e = *editor;
  e.left = std::move(left);
  Connect(e);
  e.state.EditorFile = chosen;
  e.state.EditorDirty = false;
  e.window->show();
  Load(e, e.state.EditorFile);
  return editor;
}

}  // namespace nv
