#include "windows/editor_window.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QListWidget>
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
#include "windows/main_window.h"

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
  e.fileActions[kFileClose]->setEnabled(e.state.close_enabled);
}

QMenu* BuildMenu(Editor& e, const char* title, std::initializer_list<const char*> items,
                 QAction** actions) {
  QMenu* menu = e.window->menuBar()->addMenu(FromAnsi(title));
  for (const char* item : items) {
    *actions++ = *item == '-' ? menu->addSeparator() : menu->addAction(FromAnsi(item));
  }
  return menu;
}

std::unique_ptr<Editor> Build(MainWindow& f) {
  auto editor = std::make_unique<Editor>();
  Editor& e = *editor;
  e.form = &f;
  e.choose_log_file = f.choose_log_file;
  // The fixed border cannot be dragged; Windows draws it so, other window systems ignore it.
  e.window = std::make_unique<EditorWindow>(
      f.window.get(), Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint);
  EditorWindow& w = *e.window;
  w.setWindowTitle(FromAnsi(kEditorTitle));
  SetProgramIcon(w);

  e.fileMenu = BuildMenu(e, "&File", {"&Open", "&Save", "&Close", "-", "E&xit"}, &e.fileActions[1]);
  e.fileActions[kFileClose]->setEnabled(false);
  e.editMenu = BuildMenu(e, "&Edit", {"Cu&t", "C&opy", "&Paste"}, e.editActions.data());
  e.editActions[kEditCut]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
  e.editActions[kEditCopy]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  e.editActions[kEditPaste]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));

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
  KeepAboveOwner(w, *f.window);
  SetBoxOwner(f.program->messages, &w);
  return editor;
}

SaveOutcome Save(Editor& e) {
  return SaveLogFile(e.state, e.state.EditorFile, TextBytes(e), *e.form->program);
}

void Load(Editor& e, const std::string& name) {
  if (LoadLogFile(e.state, name, *e.form->program) != LoadOutcome::Loaded) return;
  e.textEdit->setPlainText(
      FromAnsi(std::string_view(*e.state.loaded).substr(0, e.state.shown_length)));
  ShowState(e);
}

void CloseEditor(MainWindow& f) {
  Editor* e = f.editor.get();
  f.window->setEnabled(true);
  e->window->hide();
  f.window->activateWindow();
  f.callerList->setFocus();
  // Not destroyed inside its own handlers: once they are done, unless a new editor has come.
  QTimer::singleShot(0, f.window.get(), [&f, e] {
    if (f.editor.get() == e) f.editor.reset();
  });
}

void onFileItem(Editor& e, int index) {
  switch (index) {
    case kFileOpen:
      if (!SaveLetsGoOn(Save(e))) return;
      e.state.EditorFile = PathBytes(e.choose_log_file(*e.window));
      Load(e, e.state.EditorFile);
      e.textEdit->setFocus();
      return;
    case kFileSave:
      Save(e);
      return;
    case kFileClose:
      if (!SaveLetsGoOn(Save(e))) return;
      e.textEdit->clear();
      CloseLogFile(e.state);
      ShowState(e);
      return;
    case kFileExit:
      if (!SaveLetsGoOn(Save(e))) return;
      CloseEveryFile(*e.form->program);
      CloseEditor(*e.form);
      return;
  }
}

// The state the items get here is the state their shortcuts keep until the menu opens again.
void onEditMenuShown(Editor& e) {
  const bool selected = e.textEdit->textCursor().hasSelection();
  e.editActions[kEditCut]->setEnabled(selected);
  e.editActions[kEditCopy]->setEnabled(selected);
  e.editActions[kEditPaste]->setEnabled(true);
}

QString SelectedText(const Editor& e) {
  return e.textEdit->textCursor().selectedText().replace(QChar::ParagraphSeparator,
                                                         QLatin1Char('\n'));
}

void onEditItem(Editor& e, int index) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  QTextCursor cursor = e.textEdit->textCursor();
  switch (index) {
    case kEditCut:
    case kEditCopy:
      clipboard->clear();
      clipboard->setText(SelectedText(e));
      if (index == kEditCut) cursor.removeSelectedText();
      break;
    case kEditPaste:
      cursor.insertText(clipboard->text());
      break;
  }
  e.textEdit->setTextCursor(cursor);
}

void Connect(Editor& e) {
  for (int i : {kFileOpen, kFileSave, kFileClose, kFileExit}) {
    QObject::connect(e.fileActions[i], &QAction::triggered, [&e, i] { onFileItem(e, i); });
  }
  for (int i : {kEditCut, kEditCopy, kEditPaste}) {
    QObject::connect(e.editActions[i], &QAction::triggered, [&e, i] { onEditItem(e, i); });
  }
  QObject::connect(e.editMenu, &QMenu::aboutToShow, [&e] { onEditMenuShown(e); });
  e.textEdit->on_typed = [&e] { e.state.EditorDirty = true; };
  // The close control discards the typing without a question.
  e.window->on_close = [&e] { CloseEditor(*e.form); };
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

void LaunchEditor(MainWindow& f) {
  f.window->setEnabled(false);
  // Stays the current directory after the launch; where it cannot be, the dialog opens
  // wherever the system puts it.
  QDir::setCurrent(PathText(host::NativePath(f.program->settings.log_path)));
  const std::string chosen = PathBytes(f.choose_log_file(*f.window));
  if (Trim(chosen).empty()) {
    f.window->setEnabled(true);
    f.callerList->setFocus();
    return;
  }
  f.editor = Build(f);
  Editor& e = *f.editor;
  Connect(e);
  e.state.EditorFile = chosen;
  e.state.EditorDirty = false;
  e.window->show();
  Load(e, e.state.EditorFile);
}

}  // namespace nv
