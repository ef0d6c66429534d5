// The viewer as the SysOp meets it: opened from the main window's button and list.
#include <QAccessible>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>

#include "support/window_fixture.h"
#include "widgets/ansi_text.h"
#include "widgets/centre_on_screen.h"
#include "windows/viewer_lines.h"

namespace nv {
namespace {

using nvtest::Crlf;
using nvtest::WriteFile;
using LineList = std::vector<std::string>;

const std::string kSep(40, '-');
const std::string kJohn =
    "10:00 JOHN DOE                 DALLAS, TEXAS             45  1  1  0  0  0";

struct Viewer : nvtest::WindowTest {
  void SetUp() override {
    WindowTest::SetUp();
    WriteFile(dir.File("WILDCAT.LOG"),
              Crlf({"3/20/97 09:59 Server started", "3/20/97 10:00 Node 1: caller on",
                    "3/20/97 23:59 server stopped"}));
    WriteFile(dir.File("NVTALLY.ACT"), Crlf({"ACTIVITY.1"}));
    WriteFile(dir.File("ACTIVITY.1"), Crlf({kSep, "10:00 JOHN DOE [12] - DALLAS, TEXAS on 3/20/97",
                                            "10:45 Signed off", kSep}));
    form->show();
  }

  ViewerFrame* viewer() const { return form->viewer().window(); }
  // The open viewer's controls, found by their names.
  struct Controls {
    ViewerFrame* window;
    QLabel* headerPanel;
    QListView* lineList;
    ViewerLines* lines;
    QPushButton* quitButton;
  };
  Controls Find() const {
    ViewerFrame* w = viewer();
    EXPECT_NE(w, nullptr);
    if (!w) return {};
    auto* list = nvtest::Child<QListView>(*w, "lineList");
    return {w, nvtest::Child<QLabel>(*w, "headerPanel"), list,
            list ? dynamic_cast<ViewerLines*>(list->model()) : nullptr,
            nvtest::Child<QPushButton>(*w, "quitButton")};
  }
  std::string Text(const QWidget* w) const {
    if (auto* label = qobject_cast<const QLabel*>(w)) return ToAnsi(label->text());
    if (auto* button = qobject_cast<const QPushButton*>(w)) return ToAnsi(button->text());
    return ToAnsi(w->windowTitle());
  }
  LineList Shown() const {
    LineList lines;
    const ViewerLines* rows = Find().lines;
    for (int i = 0; i < rows->rowCount(); ++i) lines.emplace_back(rows->Line(i));
    return lines;
  }
  void SelectCaller(const std::string& line) {
    AddSorted(*CallerList(), {line});
    CallerList()->setCurrentRow(0);
    CallerList()->setFocus();
  }
  void Key(Qt::Key key, const char* text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, FromAnsi(text));
    QApplication::sendEvent(CallerList(), &press);
  }
  void DoubleClick() {
    const QPoint at = CallerList()->visualItemRect(CallerList()->item(0)).center();
    QMouseEvent click(QEvent::MouseButtonDblClick, at, CallerList()->viewport()->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(CallerList()->viewport(), &click);
  }
  // Quit Viewer, and the window is gone once the events are done.
  void Quit() {
    Find().quitButton->click();
    QApplication::processEvents();
  }
};

const LineList kServerLines = {"3/20/97 09:59 Server started", "3/20/97 23:59 server stopped",
                               "3/20/97 23:59 server stopped"};
const LineList kJohnBlock = {"DETAILS FOUND IN ACTIVITY LOG - [ACTIVITY.1]",
                             "10:00 JOHN DOE [12] - DALLAS, TEXAS on 3/20/97", "10:45 Signed off"};

TEST_F(Viewer, ServerLogLaidOutAsDesigned) {
  EXPECT_EQ(viewer(), nullptr);
  Button("serverLogButton")->click();
  ASSERT_NE(viewer(), nullptr);
  const Controls v = Find();
  EXPECT_TRUE(v.window->isVisible());
  // Modeless, owned by the main window, which stays usable.
  EXPECT_EQ(v.window->parentWidget(), form.get());
  EXPECT_TRUE(v.window->isWindow());
  EXPECT_FALSE(v.window->isModal());
  EXPECT_TRUE(form->isEnabled());
  EXPECT_FALSE(v.window->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(v.window->windowFlags() & Qt::WindowMaximizeButtonHint);

  EXPECT_EQ(Text(v.window), "Server Log Details Viewer");
  EXPECT_EQ(Text(v.headerPanel), "WILDCAT SERVER LOG ENTRIES FOR 3/20/97");
  EXPECT_EQ(Text(v.quitButton), "&Quit Server Log Viewer");
  EXPECT_EQ(v.quitButton->shortcut(), QKeySequence(FromAnsi("Alt+Q")));
  EXPECT_EQ(v.window->size(), QSize(633, 277));
  EXPECT_EQ(v.headerPanel->geometry(), QRect(8, 8, 617, 17));
  EXPECT_EQ(v.lineList->geometry(), QRect(8, 32, 617, 199));
  EXPECT_EQ(v.quitButton->geometry(), QRect(8, 240, 617, 25));
  EXPECT_TRUE(QFontInfo(v.headerPanel->font()).fixedPitch());
  EXPECT_TRUE(QFontInfo(v.lineList->font()).fixedPitch());
  EXPECT_EQ(v.headerPanel->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_TRUE(v.lineList->uniformItemSizes());
  EXPECT_EQ(Shown(), kServerLines);

  QWidget probe;
  probe.resize(v.window->size());
  CentreOnScreen(probe, 0);
  EXPECT_EQ(v.window->pos(), probe.pos());
}

// A screen reader hears the list by its header and each line as it stands; the button by its
// caption.
TEST_F(Viewer, ListAndButtonSpeakToScreenReaders) {
  WriteFile(dir.File("WILDCAT.LOG"), Crlf({"3/20/97 10:00 Server \x01\x09 up\x7f\x81\x80"}));
  Button("serverLogButton")->click();
  const Controls v = Find();
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(v.lineList);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ToAnsi(list->text(QAccessible::Name)), "WILDCAT SERVER LOG ENTRIES FOR 3/20/97");
  ASSERT_GE(list->childCount(), 1);
  QString row;
  for (int i = 0; i < list->childCount(); ++i) {
    if (list->child(i)->role() == QAccessible::ListItem)
      row = list->child(i)->text(QAccessible::Name);
  }
  // Control bytes and the bytes without a character are drawn, never dropped.
  EXPECT_EQ(row, QString::fromUtf8("3/20/97 10:00 Server \u263A\u25CB up\u2302\uFFFD\u20AC"));
  QAccessibleInterface* button = QAccessible::queryAccessibleInterface(v.quitButton);
  EXPECT_EQ(ToAnsi(button->text(QAccessible::Name)), "Quit Server Log Viewer");
  EXPECT_EQ(v.lineList->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
  EXPECT_EQ(v.quitButton->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
}

// A line far wider than any screen: the viewer keeps it whole, and its row draws, and a screen
// reader hears, its start and an ellipsis. The row looks as it would with the whole of that text.
TEST_F(Viewer, ALongLineIsShownAsFarAsAScreenReaches) {
  const std::string line = "3/20/97 10:00 Server packet " + std::string(2 * kShownBytes, '\x01');
  // The last row short, as the list sizes its rows by it.
  const std::string last = "3/20/97 10:01 Server up";
  WriteFile(dir.File("WILDCAT.LOG"), Crlf({line, last}));
  Button("serverLogButton")->click();
  const Controls v = Find();
  ASSERT_EQ(Shown(), (LineList{line, line, last}));

  const QString start = FromAnsi(std::string_view(line).substr(0, 28)) +
                        QString(kShownBytes - 28, QChar(0x263A)) + QChar(0x2026);
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(v.lineList);
  ASSERT_NE(list, nullptr);
  int heard = 0;
  for (int i = 0; i < list->childCount(); ++i) {
    if (list->child(i)->role() != QAccessible::ListItem) continue;
    EXPECT_EQ(list->child(i)->text(QAccessible::Name), heard < 2 ? start : FromAnsi(last));
    ++heard;
  }
  EXPECT_EQ(heard, 3);

  const QImage drawn = v.lineList->viewport()->grab().toImage();
  v.lineList->setItemDelegate(new QStyledItemDelegate(v.lineList));
  EXPECT_EQ(v.lineList->viewport()->grab().toImage(), drawn);
}

// Each request appends below what the viewer holds and gives it its own captions; once closed,
// the viewer comes back new and empty.
TEST_F(Viewer, RequestsAppendUntilTheViewerIsClosed) {
  Button("serverLogButton")->click();
  ViewerFrame* first = viewer();
  Button("serverLogButton")->click();
  EXPECT_EQ(viewer(), first);
  LineList twice = kServerLines;
  twice.insert(twice.end(), kServerLines.begin(), kServerLines.end());
  EXPECT_EQ(Shown(), twice);

  SelectCaller(kJohn);
  DoubleClick();
  EXPECT_EQ(Text(viewer()), "Activity Log Caller Details Viewer");
  EXPECT_EQ(Text(Find().headerPanel), "ACTIVITY LOG ENTRIES FOR JOHN DOE");
  EXPECT_EQ(Text(Find().quitButton), "&Quit Caller Details Viewer");
  twice.insert(twice.end(), kJohnBlock.begin(), kJohnBlock.end());
  EXPECT_EQ(Shown(), twice);
  EXPECT_EQ(CallerList()->count(), 1);  // the main window's list is as it was

  Quit();
  EXPECT_EQ(viewer(), nullptr);
  Button("serverLogButton")->click();
  EXPECT_EQ(Shown(), kServerLines);

  viewer()->close();  // the close control, like Quit
  QApplication::processEvents();
  EXPECT_EQ(viewer(), nullptr);
}

// A block added to a viewer that already holds more lines than it shows is scrolled into view,
// its first line current, so the SysOp and a screen reader start reading there.
TEST_F(Viewer, AnOpenViewerIsTakenToTheBlockJustAdded) {
  std::vector<std::string> log;
  for (int minute = 10; minute < 50; ++minute)
    log.push_back("3/20/97 09:" + std::to_string(minute) + " Server started");
  WriteFile(dir.File("WILDCAT.LOG"), Crlf(log));
  Button("serverLogButton")->click();
  QListView& list = *Find().lineList;
  QApplication::processEvents();
  const int before = Find().lines->rowCount();
  ASSERT_EQ(before, 40);
  EXPECT_EQ(list.indexAt(QPoint(1, 1)).row(), 0) << "a new viewer starts at its top";
  ASSERT_LT(list.indexAt(QPoint(1, list.viewport()->height() - 2)).row(), before - 1)
      << "the viewer shows fewer rows than it holds";

  SelectCaller(kJohn);
  DoubleClick();
  QApplication::processEvents();
  EXPECT_EQ(Shown().size(), before + kJohnBlock.size());
  const QModelIndex added = Find().lines->index(before);
  EXPECT_TRUE(list.viewport()->rect().contains(list.visualRect(added)));
  EXPECT_GT(list.indexAt(QPoint(1, 1)).row(), 0);
  EXPECT_EQ(list.currentIndex(), added);
}

TEST_F(Viewer, KeysThatTypeACharacterOpenTheDetails) {
  SelectCaller(kJohn);
  Key(Qt::Key_Down, "");
  Key(Qt::Key_Up, "");
  Key(Qt::Key_J, "j", Qt::AltModifier);  // an access key, not a character typed
  EXPECT_EQ(viewer(), nullptr);
  for (const auto& [key, text] : {std::pair{Qt::Key_Return, "\r"}, std::pair{Qt::Key_Space, " "},
                                  std::pair{Qt::Key_J, "j"}}) {
    Key(key, text);
    ASSERT_NE(viewer(), nullptr) << text;
    EXPECT_EQ(Text(viewer()), "Activity Log Details Viewer");
    EXPECT_EQ(Text(Find().quitButton), "&Quit Details Viewer");
    EXPECT_EQ(Shown(), kJohnBlock);
    Quit();
  }
}

// Details that end without a sign-off: the message, and a viewer that was open keeps only the
// captions.
TEST_F(Viewer, IncompleteDetailsEmptyAnOpenViewer) {
  WriteFile(dir.File("ACTIVITY.1"), Crlf({kSep, "10:00 JOHN DOE [12] - DALLAS, TEXAS on 3/20/97"}));
  SelectCaller(kJohn);
  DoubleClick();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_TRUE(viewer() == nullptr || !viewer()->isVisible());

  Button("serverLogButton")->click();
  DoubleClick();
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_TRUE(viewer()->isVisible());
  EXPECT_EQ(Text(Find().headerPanel), "ACTIVITY LOG ENTRIES FOR JOHN DOE");
  EXPECT_EQ(Shown(), LineList{});
}

}  // namespace
}  // namespace nv
