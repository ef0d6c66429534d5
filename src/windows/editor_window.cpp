#include "windows/editor_window.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QInputDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

#include "core/text.h"
#include "widgets/ansi_text.h"
#include "widgets/centre_on_screen.h"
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

QAction* AddAction(QMenu& menu, const char* caption, const char* name, QKeySequence shortcut = {}) {
  QAction* action = menu.addAction(FromAnsi(caption));
  action->setObjectName(QLatin1String(name));
  action->setShortcut(shortcut);
  return action;
}

// The text box, a class for its keys: it tells when a key types a character, and leaves the keys
// of Cut, Copy and Paste to the Edit menu, whose items decide whether they act.
class EditorTextBox : public QPlainTextEdit {
 public:
  std::function<void()> on_typed;

 protected:
  bool event(QEvent* event) override {
    // Not taken by the box: the keys go to the Edit menu's shortcuts.
    if (event->type() == QEvent::ShortcutOverride && IsEditKey(static_cast<QKeyEvent*>(event))) {
      event->ignore();
      return true;
    }
    return QPlainTextEdit::event(event);
  }

  void keyPressEvent(QKeyEvent* event) override {
    // Here only while the menu item is disabled, or by another key for the same: nothing happens.
    if (IsEditKey(event)) return;
    const QString text = event->text();
    if (event->key() != Qt::Key_Delete && !text.isEmpty() && TypesACharacter(text[0].unicode()) &&
        on_typed)
      on_typed();
    QPlainTextEdit::keyPressEvent(event);
  }

  void inputMethodEvent(QInputMethodEvent* event) override {
    if (!event->commitString().isEmpty() && on_typed) on_typed();
    QPlainTextEdit::inputMethodEvent(event);
  }
};

}  // namespace

Editor::Editor(QWidget& owner, Program& program, const LogFileChooser& choose,
               std::function<void()> left)
    // The fixed border cannot be dragged; Windows draws it so, other window systems ignore it.
    : QMainWindow(&owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint |
                              Qt::MSWindowsFixedSizeDialogHint),
      program_(program),
      choose_log_file_(choose),
      left_(std::move(left)) {
  setWindowTitle(FromAnsi(kEditorTitle));
  SetProgramIcon(*this);
  BuildMenus();
  BuildTextBox();
  resize(Pixels(kWidth), Pixels(kHeight) + menuBar()->sizeHint().height());
  CentreOnScreen(*this, 0);
  KeepAboveOwner(*this, owner);
  SetBoxOwner(program.messages, this);
  Connect();
}

void Editor::BuildMenus() {
  QMenu* file = menuBar()->addMenu(FromAnsi("&File"));
  file->setObjectName(QStringLiteral("fileMenu"));
  openAction_ = AddAction(*file, "&Open", "openAction");
  saveAction_ = AddAction(*file, "&Save", "saveAction");
  closeAction_ = AddAction(*file, "&Close", "closeAction");
  closeAction_->setEnabled(false);
  file->addSeparator();
  exitAction_ = AddAction(*file, "E&xit", "exitAction");
  editMenu_ = menuBar()->addMenu(FromAnsi("&Edit"));
  editMenu_->setObjectName(QStringLiteral("editMenu"));
  cutAction_ = AddAction(*editMenu_, "Cu&t", "cutAction", QKeySequence(Qt::CTRL | Qt::Key_X));
  copyAction_ = AddAction(*editMenu_, "C&opy", "copyAction", QKeySequence(Qt::CTRL | Qt::Key_C));
  pasteAction_ = AddAction(*editMenu_, "&Paste", "pasteAction", QKeySequence(Qt::CTRL | Qt::Key_V));
  editMenu_->addSeparator();
  findAction_ = AddAction(*editMenu_, "&Find...", "findAction", QKeySequence(Qt::CTRL | Qt::Key_F));
  findNextAction_ = AddAction(*editMenu_, "Find &Next", "findNextAction", QKeySequence(Qt::Key_F3));
}

// As the central widget the box fills the inner area at every size, maximized or restored.
void Editor::BuildTextBox() {
  auto* box = new EditorTextBox;
  box->on_typed = [this] { state_.EditorDirty = true; };
  textEdit_ = box;
  textEdit_->setObjectName(QStringLiteral("textEdit"));
  setCentralWidget(textEdit_);
  textEdit_->setFont(FixedFont());
  textEdit_->setLineWrapMode(QPlainTextEdit::NoWrap);
  textEdit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  textEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  textEdit_->setContextMenuPolicy(Qt::NoContextMenu);  // Cut, Copy and Paste are the Edit menu's
  // The selection stays visible while the box has no focus.
  QPalette palette = textEdit_->palette();
  for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
    palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
  textEdit_->setPalette(palette);
  textEdit_->setAccessibleName(FromAnsi("Log text"));
  textEdit_->setAccessibleDescription(FromAnsi("The text of the file being edited"));
}

void Editor::Connect() {
  connect(openAction_, &QAction::triggered, this, [this] { onOpen(); });
  connect(saveAction_, &QAction::triggered, this, [this] { Save(); });
  connect(closeAction_, &QAction::triggered, this, [this] { onClose(); });
  connect(exitAction_, &QAction::triggered, this, [this] { onExit(); });
  connect(cutAction_, &QAction::triggered, this, [this] { CopySelection(true); });
  connect(copyAction_, &QAction::triggered, this, [this] { CopySelection(false); });
  connect(pasteAction_, &QAction::triggered, this, [this] { onPaste(); });
  connect(findAction_, &QAction::triggered, this, [this] { Find(true); });
  connect(findNextAction_, &QAction::triggered, this, [this] { Find(find_text_.isEmpty()); });
  connect(editMenu_, &QMenu::aboutToShow, this, [this] { onEditMenuShown(); });
}

// Puts what the logic says into the window: the caption and File > Close.
void Editor::ShowState() {
  setWindowTitle(PathText(state_.caption));
  closeAction_->setEnabled(state_.close_enabled);
}

SaveOutcome Editor::Save() {
  return SaveLogFile(state_, state_.EditorFile, TextBytes(), ReadingOf(program_));
}

void Editor::Load(const std::string& name) {
  if (LoadLogFile(state_, name, ReadingOf(program_)) != LoadOutcome::Loaded) return;
  textEdit_->setPlainText(
      FromAnsi(std::string_view(*state_.loaded).substr(0, state_.shown_length)));
  ShowState();
}

void Editor::Leave() {
  hide();
  if (left_) left_();
}

void Editor::onOpen() {
  if (!SaveLetsGoOn(Save())) return;
  state_.EditorFile = PathBytes(choose_log_file_(*this));
  Load(state_.EditorFile);
  textEdit_->setFocus();
}

void Editor::onClose() {
  if (!SaveLetsGoOn(Save())) return;
  textEdit_->clear();
  CloseLogFile(state_);
  ShowState();
}

void Editor::onExit() {
  if (!SaveLetsGoOn(Save())) return;
  CloseEveryFile(program_);
  Leave();
}

// The state the items get here is the state their shortcuts keep until the menu opens again.
void Editor::onEditMenuShown() {
  const bool selected = textEdit_->textCursor().hasSelection();
  cutAction_->setEnabled(selected);
  copyAction_->setEnabled(selected);
  pasteAction_->setEnabled(true);
}

// Cut and Copy put the selection alone on the clipboard; Cut then removes it.
void Editor::CopySelection(bool cut) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(
      textEdit_->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
  if (!cut) return;
  QTextCursor cursor = textEdit_->textCursor();
  cursor.removeSelectedText();
  textEdit_->setTextCursor(cursor);
}

void Editor::onPaste() {
  QTextCursor cursor = textEdit_->textCursor();
  cursor.insertText(QGuiApplication::clipboard()->text());
  textEdit_->setTextCursor(cursor);
}

// Find asks what to look for; Find Next looks again for the same. Either looks on from the caret
// (after the selection), without regard to letter case, round to the top once, and selects what
// it finds. Looking changes no text, so it never counts as typing.
void Editor::Find(bool ask) {
  if (ask) {
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("findDialog"));
    dialog.setWindowTitle(FromAnsi("Find"));
    dialog.setLabelText(FromAnsi("Find &what:"));
    dialog.setTextValue(find_text_);
    if (dialog.exec() != QDialog::Accepted || dialog.textValue().isEmpty()) return;
    find_text_ = dialog.textValue();
  }
  QTextCursor found = textEdit_->document()->find(find_text_, textEdit_->textCursor());
  if (found.isNull()) found = textEdit_->document()->find(find_text_, 0);
  if (found.isNull()) {
    if (program_.messages) {
      program_.messages->Show("Cannot find \"" + ToAnsi(find_text_) + "\".", kEditorTitle,
                              Icon::Information, Buttons::Ok);
    }
    return;
  }
  textEdit_->setTextCursor(found);
  textEdit_->setFocus();
}

void Editor::closeEvent(QCloseEvent* event) {
  event->accept();
  Leave();
}

std::string Editor::TextBytes() const {
  QString text = textEdit_->document()->toRawText();
  return ToAnsi(text.replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
}

std::unique_ptr<Editor> LaunchEditor(QWidget& owner, Program& program, const LogFileChooser& choose,
                                     std::function<void()> left) {
  // Stays the current directory after the launch; where it cannot be, the dialog opens
  // wherever the system puts it.
  QDir::setCurrent(PathText(host::NativePath(program.settings.log_path)));
  const std::string chosen = PathBytes(choose(owner));
  if (Trim(chosen).empty()) return nullptr;
  std::unique_ptr<Editor> editor(new Editor(owner, program, choose, std::move(left)));
  editor->state_.EditorFile = chosen;
  editor->state_.EditorDirty = false;
  editor->show();
  editor->Load(editor->state_.EditorFile);
  return editor;
}

}  // namespace nv
