/*
 * Drives the activity log editor as a user would, from the main window's menu action through
 * typing, menus and shortcuts to the bytes left on disk. A scripted chooser supplies file names,
 * and recorded messages supply the answers to questions, so most tests run without real boxes; the
 * find dialog and the real message boxes are worked by timers while they block. Much turns on the
 * EditorDirty flag: typing sets it, and a Save with the flag clear asks nothing and writes
 * nothing. Text is held with bare LF line ends and written back with CR LF.
 */
#include "windows/editor_window.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <deque>
#include <filesystem>

#include "support/window_fixture.h"
#include "widgets/ansi_text.h"
#include "widgets/open_dialog.h"
#include "widgets/qt_messages.h"

namespace nv {
namespace {

using nvtest::ReadFile;
using nvtest::WriteFile;

// Finds the box by its object name, so renaming it in the window breaks these tests.
QPlainTextEdit* TextBox(const Editor& e) { return nvtest::Child<QPlainTextEdit>(e, "textEdit"); }
QAction* Item(const Editor& e, const char* name) { return nvtest::Child<QAction>(e, name); }

// The main window with the editor's file dialog scripted: each showing takes the next name and
// records its owner.
struct EditorTest : nvtest::WindowTest {
  // Names the chooser hands out, first in first out; an empty queue gives an empty name, like a
  // cancelled dialog.
  std::deque<std::string> choices;
  std::vector<QWidget*> dialog_owners;
  // Taken when the fixture is built, before launching the editor can change the current directory.
  QString cwd = QDir::currentPath();
  std::string log;

  void SetUp() override {
    WindowTest::SetUp();
    log = dir.File("ACTIVITY.1");
    // The base SetUp has to come first, since the form is used from here on.
    form->SetLogFileChooser([this](QWidget& owner) {
      dialog_owners.push_back(&owner);
      std::string name;
      if (!choices.empty()) name = choices.front(), choices.pop_front();
      return FromAnsi(name);
    });
    form->show();
  }
  void TearDown() override {
    // The current directory belongs to the whole process; left changed, it would carry over into
    // the next test.
    QDir::setCurrent(cwd);
    WindowTest::TearDown();
  }

  // Queues the name before triggering the action, because the chooser is called inside the
  // trigger. The editor is then made the active window, as its shortcuts are heard only there. The
  // reference lasts until the editor is left and events have run.
  Editor& Launch(const std::string& name) {
    choices.push_back(name);
    Action("editLogsAction")->trigger();
    EXPECT_TRUE(form->editor());
    QApplication::setActiveWindow(form->editor());
    return *form->editor();
  }
  std::string Caption() const { return ToAnsi(form->editor()->windowTitle()); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& s : messages.shown) texts.push_back(s.text);
    return texts;
  }
};

TEST_F(EditorTest, NoChoiceLeavesTheEditorClosed) {
  for (const char* name : {"", "   "}) {
    // Starts each round somewhere else, so the check below proves that asking for a file moves to
    // the test directory even when nothing is chosen.
    QDir::setCurrent(QDir::rootPath());
    choices.push_back(name);
    Action("editLogsAction")->trigger();
    EXPECT_FALSE(form->editor()) << '"' << name << '"';
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(form->focusWidget(), CallerList());
    EXPECT_EQ(QDir::currentPath(), QDir(QString::fromStdString(dir.path)).canonicalPath());
  }
  EXPECT_EQ(dialog_owners, (std::vector<QWidget*>{form.get(), form.get()}));
}

// The activity logs first, all files second; in the current directory; any name accepted.
TEST_F(EditorTest, OpenDialog) {
  QDir::setCurrent(QString::fromStdString(dir.path));
  QFileDialog dialog(form.get());
  SetUpOpenDialog(dialog);
  // Qt drops the blank before the second description.
  EXPECT_EQ(dialog.nameFilters(),
            QStringList({FromAnsi("Activity Logs(Activity.*)"), FromAnsi("All Files (*.*)")}));
  EXPECT_EQ(dialog.selectedNameFilter(), dialog.nameFilters().front());
  EXPECT_EQ(dialog.fileMode(), QFileDialog::AnyFile);
  EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
  EXPECT_EQ(dialog.directory().canonicalPath(), QDir::current().canonicalPath());
  // Descriptions and patterns alternate between the bars; the closing bar adds no empty filter.
  EXPECT_EQ(NameFilters("Text|*.txt|"), QStringList{FromAnsi("Text (*.txt)")});
}

TEST_F(EditorTest, WindowAsBuilt) {
  WriteFile(log, "line one\r\nline two\r\n");
  Editor& e = Launch(log);
  EXPECT_FALSE(form->isEnabled());
  EXPECT_TRUE(e.isVisible());
  // Although it is a child of the disabled main window, the editor is a window itself, and Qt does
  // not pass the disabling on to windows.
  EXPECT_TRUE(e.isEnabled());
  EXPECT_EQ(e.parentWidget(), form.get());
  EXPECT_EQ(Caption(), "Activity Editor - " + log);
  // The CR of each CR LF is gone once the file is loaded.
  EXPECT_EQ(e.TextBytes(), "line one\nline two\n");
  EXPECT_TRUE(Item(e, "closeAction")->isEnabled());
  EXPECT_EQ(e.centralWidget(), TextBox(e));
  EXPECT_EQ(TextBox(e)->size(), QSize(636, 260));
  EXPECT_TRUE(e.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(e.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(QFontInfo(TextBox(e)->font()).fixedPitch());
  EXPECT_EQ(TextBox(e)->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(TextBox(e)->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(TextBox(e)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  const QPalette p = TextBox(e)->palette();
  // With equal colours a selection looks the same while another window, such as the find dialog,
  // is active.
  EXPECT_EQ(p.color(QPalette::Inactive, QPalette::Highlight),
            p.color(QPalette::Active, QPalette::Highlight));
  EXPECT_FALSE(TextBox(e)->accessibleName().isEmpty());

  // Flattens both menus into one list: a title, then its items, with "-" for a separator and the
  // shortcut after a blank, as in "Cu&t Ctrl+X".
  std::vector<std::string> items;
  for (const QMenu* menu :
       {nvtest::Child<QMenu>(e, "fileMenu"), nvtest::Child<QMenu>(e, "editMenu")}) {
    items.push_back(ToAnsi(menu->title()));
    for (const QAction* a : menu->actions()) {
      items.push_back(a->isSeparator() ? "-" : ToAnsi(a->text()));
      if (!a->shortcut().isEmpty())
        items.back().append(1, ' ').append(ToAnsi(a->shortcut().toString()));
    }
  }
  EXPECT_EQ(items, (std::vector<std::string>{
                       "&File", "&Open", "&Save", "&Close", "-", "E&xit", "&Edit", "Cu&t Ctrl+X",
                       "C&opy Ctrl+C", "&Paste Ctrl+V", "-", "&Find... Ctrl+F", "Find &Next F3"}));

  // The box fills the window's inner area at every size.
  e.showMaximized();
  QApplication::processEvents();
  EXPECT_EQ(TextBox(e)->geometry().bottomRight(), e.rect().bottomRight());
  e.showNormal();
  QApplication::processEvents();
  EXPECT_EQ(TextBox(e)->size(), QSize(636, 260));
}

TEST_F(EditorTest, OnlyKeysThatTypeACharacterSetTheFlag) {
  WriteFile(log, "abc\r\ndef\r\n");
  Editor& e = Launch(log);
  // The flag follows the key and not the change: Backspace sets it, while Delete, Ctrl+X and
  // Ctrl+V alter the text and leave it clear.
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool dirty;
  } keys[] = {
      {Qt::Key_A, Qt::NoModifier, true},       {Qt::Key_5, Qt::NoModifier, true},
      {Qt::Key_Period, Qt::NoModifier, true},  {Qt::Key_Space, Qt::NoModifier, true},
      {Qt::Key_Return, Qt::NoModifier, true},  {Qt::Key_Backspace, Qt::NoModifier, true},
      {Qt::Key_Delete, Qt::NoModifier, false}, {Qt::Key_Left, Qt::NoModifier, false},
      {Qt::Key_Down, Qt::NoModifier, false},   {Qt::Key_X, Qt::ControlModifier, false},
      {Qt::Key_V, Qt::ControlModifier, false}, {Qt::Key_Escape, Qt::NoModifier, false},
  };
  EXPECT_FALSE(e.state().EditorDirty) << "a load is no typing";
  for (const auto& k : keys) {
    // Each row has to start with the flag clear, or a row expecting false would see what the row
    // before it left.
    if (e.state().EditorDirty) {  // a Save answered No clears the flag
      messages.answers = {Answer::No};
      Item(e, "saveAction")->trigger();
    }
    QTextCursor c = TextBox(e)->textCursor();
    // One character is selected, so that Delete and Ctrl+X really have something to remove when
    // they are expected to leave the flag alone.
    c.setPosition(1);
    c.setPosition(2, QTextCursor::KeepAnchor);
    // textCursor() returns a copy; the box shows the selection only after it is set back.
    TextBox(e)->setTextCursor(c);
    QTest::keyClick(TextBox(e), k.key, k.modifiers);
    EXPECT_EQ(e.state().EditorDirty, k.dirty)
        << QKeySequence(k.key | k.modifiers).toString().toStdString();
  }
}

TEST_F(EditorTest, EditMenu) {
  // A no-break space is in the text because Qt's plain text turns it into an ordinary blank; the
  // editor has to keep the byte A0.
  WriteFile(log, "abc\xA0\r\ndef\r\n");
  Editor& e = Launch(log);
  QClipboard* clipboard = QGuiApplication::clipboard();
  const auto select = [&](int from, int to) {
    QTextCursor c = TextBox(e)->textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    TextBox(e)->setTextCursor(c);
  };
  // Sends the signal on which the menu updates its items, without a real menu popping up and
  // blocking the test.
  const auto open_menu = [&] { emit nvtest::Child<QMenu>(e, "editMenu")->aboutToShow(); };

  // Before the menu is first opened all three act.
  clipboard->setText(FromAnsi("old"));
  select(0, 0);
  QTest::keyClick(TextBox(e), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard->text(), QString()) << "Copy with nothing selected leaves an empty text";

  // Opened with nothing selected: Cut and Copy are off, also by their keys, until it opens again.
  open_menu();
  EXPECT_FALSE(Item(e, "cutAction")->isEnabled());
  EXPECT_FALSE(Item(e, "copyAction")->isEnabled());
  // Paste is on although the copy above left an empty text on the clipboard.
  EXPECT_TRUE(Item(e, "pasteAction")->isEnabled());
  clipboard->setText(FromAnsi("kept"));
  // Selecting text after the menu was opened does not turn Cut back on, so the key below must
  // change neither the clipboard nor the text.
  select(0, 2);
  QTest::keyClick(TextBox(e), Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(ToAnsi(clipboard->text()), "kept");
  EXPECT_EQ(e.TextBytes(), "abc\xA0\ndef\n");

  open_menu();
  EXPECT_TRUE(Item(e, "cutAction")->isEnabled());
  select(2, 6);  // "c", the no-break space, the line break, "d"
  QTest::keyClick(TextBox(e), Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(ToAnsi(clipboard->text()), "c\xA0\nd");
  // Positions 2 to 5 are cut from "abc\xA0\ndef\n", which leaves "ab" and "ef\n".
  EXPECT_EQ(e.TextBytes(), "abef\n");
  // The paste replaces the "a", so the cut text now stands before "bef\n".
  select(0, 1);
  Item(e, "pasteAction")->trigger();
  EXPECT_EQ(e.TextBytes(), "c\xA0\ndbef\n");
  clipboard->clear();
  select(0, 2);
  QTest::keyClick(TextBox(e), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(e.TextBytes(), "\ndbef\n") << "Paste with no text deletes the selection";
  // Two cuts and pastes have changed the text by now, yet none of them counts as typing.
  EXPECT_FALSE(e.state().EditorDirty);

  // Changed by the Edit menu and Delete only: nothing is offered for saving.
  QTest::keyClick(TextBox(e), Qt::Key_Delete);
  Item(*form->editor(), "saveAction")->trigger();
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(EditorTest, CloseThenSaveOverwritesTheClosedFile) {
  WriteFile(log, "abc\r\n");
  Editor& e = Launch(log);
  QTest::keyClick(TextBox(e), Qt::Key_X);
  messages.answers = {Answer::No};
  // Answering No drops the typing but not the file's name: the caption says Untitled, while the
  // Save further down still goes to the same log.
  Item(*form->editor(), "closeAction")->trigger();
  EXPECT_EQ(Texts(), std::vector<std::string>{"Save And Overwrite Existing File?"});
  EXPECT_EQ(e.TextBytes(), "");
  EXPECT_EQ(Caption(), "Activity Editor - Untitled");
  EXPECT_FALSE(Item(e, "closeAction")->isEnabled());

  QTest::keyClicks(TextBox(e), FromAnsi("new"));
  messages.shown.clear();
  Item(*form->editor(), "saveAction")->trigger();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Save And Overwrite Existing File?",
                                               "File Saved As " + log}));
  // The box held "new" with no line end; saving adds one CR LF after the text.
  EXPECT_EQ(ReadFile(log), "new\r\n");
}

TEST_F(EditorTest, FileOpen) {
  WriteFile(log, "abc\r\n");
  WriteFile(dir.File("ACTIVITY.2"), "two\r\n");
  Editor& e = Launch(log);
  QTest::keyClick(TextBox(e), Qt::Key_X);

  // The file already shown: no reload, the typing stays; the save offer comes first.
  messages.answers = {Answer::No};
  choices.push_back(log);
  Item(*form->editor(), "openAction")->trigger();
  EXPECT_EQ(e.TextBytes(), "xabc\n");
  EXPECT_EQ(Texts(), std::vector<std::string>{"Save And Overwrite Existing File?"});
  EXPECT_EQ(dialog_owners.back(), &e);

  // An empty name is no choice of nothing: the load fails and the text and caption stay.
  messages.shown.clear();
  // In Launch an empty name means that nothing was chosen; from the editor's own Open it is tried
  // as a file.
  choices.push_back("");
  Item(*form->editor(), "openAction")->trigger();
  EXPECT_EQ(Texts(), std::vector<std::string>{"Error Trying To Open File, Please Retry."});
  EXPECT_EQ(e.TextBytes(), "xabc\n");
  EXPECT_EQ(Caption(), "Activity Editor - " + log);
  EXPECT_EQ(e.state().EditorFile, log);

  choices.push_back(dir.File("ACTIVITY.2"));
  Item(*form->editor(), "openAction")->trigger();
  EXPECT_EQ(e.TextBytes(), "two\n");
  EXPECT_EQ(Caption(), "Activity Editor - " + dir.File("ACTIVITY.2"));
  EXPECT_EQ(e.focusWidget(), TextBox(e));
}

TEST_F(EditorTest, LeavingTheEditor) {
  const struct {
    const char* how;
    bool by_close_control;
    std::vector<std::string> shown;
    std::string file;
  } cases[] = {
      {"close control: discarded, no question", true, {}, "abc\r\n"},
      {"File > Exit: offered first",
       false,
       {"Save And Overwrite Existing File?", "File Saved As " + log},
       "xabc\r\n\r\n"},
  };
  for (const auto& c : cases) {
    // Written afresh for each row, since a row may have saved over it.
    WriteFile(log, "abc\r\n");
    messages.shown.clear();
    Editor& e = Launch(log);
    QTest::keyClick(TextBox(e), Qt::Key_X);
    if (c.by_close_control) {
      EXPECT_TRUE(e.close());
    } else {
      Item(*form->editor(), "exitAction")->trigger();
    }
    EXPECT_EQ(Texts(), c.shown) << c.how;
    // The exit row shows what a save adds: "abc\r\n" loads as "abc\n", typing makes it "xabc\n",
    // and it is written as "xabc\r\n" with one more CR LF behind it.
    EXPECT_EQ(ReadFile(log), c.file) << c.how;
    EXPECT_TRUE(form->isEnabled()) << c.how;
    EXPECT_EQ(form->focusWidget(), CallerList()) << c.how;
    // The editor is destroyed while events run, so the reference must not be used after this.
    QApplication::processEvents();
    EXPECT_FALSE(form->editor()) << c.how << ": destroyed";
  }
}

// Ctrl+F asks what to find and selects it after the caret, whatever its letter case; F3 finds the
// next one, round to the top; what is not there is said so. Finding is never typing.
TEST_F(EditorTest, FindAndFindNextSelectWhatTheyFind) {
  WriteFile(log, "Alpha ANN\r\nbeta ann\r\ngamma Ann\r\n");
  Editor& e = Launch(log);
  QPlainTextEdit* box = TextBox(e);
  box->moveCursor(QTextCursor::Start);
  box->moveCursor(QTextCursor::Down);  // the caret on the second line
  // Offsets count a line break as one character: the second line starts at 10 with its "ann" at
  // 15, and the third starts at 19 with its "Ann" at 25.
  const auto found = [box] {
    const QTextCursor c = box->textCursor();
    return std::pair{c.selectionStart(), ToAnsi(c.selectedText())};
  };
  std::string label;
  bool answered = false;
  // The dialog blocks the key press that opens it, so a timer has to answer it from inside. The
  // function re-arms itself every 5 ms until the dialog is up; the timers refer to this variable,
  // which has to outlive them.
  std::function<void()> poll = [&] {
    auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    if (!dialog) return QTimer::singleShot(5, poll);
    auto* what = dialog->findChild<QLineEdit*>();
    // Asks for the name a screen reader would speak, which shows that the label is tied to the
    // box.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(what);
    label = ToAnsi(reader->text(QAccessible::Name));
    QTest::keyClicks(what, QStringLiteral("ann"));
    QTest::keyClick(what, Qt::Key_Return);
    answered = true;
  };
  QTimer::singleShot(5, poll);
  // Returns only once the dialog has been answered and closed.
  QTest::keyClick(box, Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(answered);
  EXPECT_EQ(label, "Find what:");
  EXPECT_EQ(found(), (std::pair{15, std::string("ann")}));
  // F3 is the editor's shortcut, heard once the window system has given the editor back its
  // activation, which it does after the dialog has gone.
  ASSERT_TRUE(nvtest::WaitFor([&] { return e.isActiveWindow(); }));
  QTest::keyClick(box, Qt::Key_F3);
  EXPECT_EQ(found(), (std::pair{25, std::string("Ann")}));
  QTest::keyClick(box, Qt::Key_F3);  // round to the top
  EXPECT_EQ(found(), (std::pair{6, std::string("ANN")}));
  EXPECT_TRUE(messages.shown.empty());

  answered = false;
  // The first poll has answered and left no timer behind, so the variable can take a new function.
  poll = [&] {
    auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    if (!dialog) return QTimer::singleShot(5, poll);
    dialog->setTextValue(QStringLiteral("delta"));
    dialog->accept();
    answered = true;
  };
  QTimer::singleShot(5, poll);
  Item(e, "findAction")->trigger();
  ASSERT_TRUE(answered);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Cannot find \"delta\".");
  EXPECT_EQ(messages.shown[0].title, "Activity Log Editor");
  EXPECT_EQ(messages.shown[0].icon, Icon::Information);
  EXPECT_EQ(found(), (std::pair{6, std::string("ANN")})) << "the selection stays";
  EXPECT_FALSE(e.state().EditorDirty);
}

// A failed save keeps the typing unsaved, so that Retry is a Save that asks again.
TEST_F(EditorTest, AFailedSaveCanBeRetried) {
  WriteFile(log, "abc\r\n");
  Editor& e = Launch(log);
  QTest::keyClick(TextBox(e), Qt::Key_X);
  std::filesystem::remove(log);
  // A directory of the same name takes the file's place, so opening it for writing fails.
  std::filesystem::create_directory(log);  // nothing can write it now
  // Two answers are queued: one for the save offer and one for the question about a file changed
  // on disk, should it come.
  messages.answers = {Answer::Yes, Answer::Yes};
  Item(*form->editor(), "exitAction")->trigger();
  EXPECT_EQ(messages.shown.back().text, "Error Trying To Close File, Please Retry.");
  EXPECT_EQ(messages.shown.back().title, "Activity Log Editor");
  EXPECT_TRUE(e.isVisible()) << "Exit stops, the typing is still on screen";
  std::filesystem::remove(log);
  messages.shown.clear();
  messages.answers = {Answer::Yes, Answer::Yes};
  Item(*form->editor(), "saveAction")->trigger();
  // The text could reach the disk only because the failed save left the flag set; with it clear,
  // Save would have written nothing.
  EXPECT_EQ(ReadFile(log), "xabc\r\n\r\n");
}

// Every byte value, one character typed and deleted again: the same bytes and one CR LF.
TEST_F(EditorTest, AllByteValuesRoundTripThroughTheBox) {
  std::string all(256, '\0');
  // LF (10) and CR (13) do not stand side by side here, so each has to come back alone and not as
  // a CR LF.
  for (int b = 0; b < 256; ++b) all[static_cast<size_t>(b)] = static_cast<char>(b);
  WriteFile(log, all);
  Editor& e = Launch(log);
  TextBox(e)->moveCursor(QTextCursor::End);
  // Typing sets the flag, without which Save would leave the file untouched; deleting the
  // character again restores the text.
  QTest::keyClick(TextBox(e), Qt::Key_Q);
  QTest::keyClick(TextBox(e), Qt::Key_Backspace);
  Item(*form->editor(), "saveAction")->trigger();
  EXPECT_EQ(ReadFile(log), all + "\r\n");
}

// The real boxes belong to the editor; the question about a changed file defaults to No.
TEST_F(EditorTest, BoxesAreOwnedByTheEditor) {
  QtMessages boxes;
  program.messages = &boxes;
  WriteFile(log, "abc\r\n");
  Editor& e = Launch(log);
  QTest::keyClick(TextBox(e), Qt::Key_X);
  // Changes the file behind the editor's back, which brings up the second question after the save
  // offer.
  WriteFile(log, "trimmed\r\n");
  std::vector<std::pair<QWidget*, std::string>> seen;
  // Answers two boxes in turn by pressing whichever button is the default. The owner and the
  // button's text are noted before the click, because the click closes the box.
  std::function<void()> answer = [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return QTimer::singleShot(5, answer);
    seen.push_back({box->parentWidget(), ToAnsi(box->defaultButton()->text())});
    box->defaultButton()->click();
    if (seen.size() < 2) QTimer::singleShot(5, answer);
  };
  QTimer::singleShot(5, answer);
  Item(*form->editor(), "saveAction")->trigger();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first, &e);
  EXPECT_EQ(seen[0].second, "&Yes");
  EXPECT_EQ(seen[1].first, &e);
  EXPECT_EQ(seen[1].second, "&No");
  // The default No to the second question stopped the save, so the other program's text is still
  // there.
  EXPECT_EQ(ReadFile(log), "trimmed\r\n");
  // The real boxes are local to this test, so the program must go back to the fixture's messages
  // before they are destroyed.
  program.messages = &messages;
}

}  // namespace
}  // namespace nv
