/*
 * Drives one help viewer through its own controls and checks what the user would see: window
 * title, page text, lists and the state of the back and forward actions. Most tests write a small
 * three-topic help file into a temporary directory, open it at a keyword, then set box texts,
 * trigger actions or emit signals as if the user had clicked. The later tests open the shipped
 * help file instead, since they judge its real titles and path examples. Nearly every step is
 * checked by title, so the topic titles in the files and the expected strings must change
 * together.
 */
#include "windows/help_viewer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QWindow>

#include "support/temp_dir.h"
#include "support/window_fixture.h"
#include "widgets/ansi_text.h"

namespace nv {
namespace {

// Counts and positions in the tests come from this text. Its topics are numbered from 0 in file
// order, so "topic:1" is the setup topic and "topic:2" is trimming. The keywords, split at
// semicolons, make five index entries: Introduction, Settings, Setup, Trim days, Trimming once
// sorted. Adding a topic or keyword shifts these numbers.
constexpr char kFile[] =
    "@topic intro\r\n@title Introduction\r\n@keywords Introduction\r\n"
    "Read [[setup]] first, then [[trimming]].\r\n"
    "@topic setup\r\n@title Setup: the seven settings\r\n@keywords Setup; Settings\r\n"
    "Log path and more.\r\n"
    "@topic trimming\r\n@title Log trimming\r\n@keywords Trimming; Trim days\r\n"
    "Old lines go.\r\n";

// The order of the fields matters: path is built from dir, so dir must come first, and the viewer
// is destroyed before the directory it read from.
struct HelpViewerTest : ::testing::Test {
  nvtest::TempDir dir;
  std::unique_ptr<HelpViewer> viewer = std::make_unique<HelpViewer>();
  std::string path = dir.File("NVTALLY.HLP");
  void SetUp() override { nvtest::WriteFile(path, kFile); }

  QListWidget* List(const char* name) const { return nvtest::Child<QListWidget>(*viewer, name); }
  QLineEdit* Box(const char* name) const { return nvtest::Child<QLineEdit>(*viewer, name); }
  QAction* Action(const char* name) const { return nvtest::Child<QAction>(*viewer, name); }
  QTextBrowser* Browser() const { return nvtest::Child<QTextBrowser>(*viewer, "topicPage"); }
  QTabWidget* Tabs() const { return nvtest::Child<QTabWidget>(*viewer, "tabs"); }
  std::string Page() const { return ToAnsi(Browser()->toPlainText()); }
  std::string Title() const { return ToAnsi(viewer->windowTitle()); }
  // Emits the browser's signal directly, so a test can follow any address, even one that no page
  // links to.
  void Follow(const char* url) { emit Browser()->anchorClicked(QUrl(FromAnsi(url))); }
};

TEST_F(HelpViewerTest, OpensAtTheKeywordsTopicWithContentsAndIndex) {
  viewer->OpenHelp(path, "setup");
  EXPECT_EQ(Title(), "NVTally Help - Setup: the seven settings");
  EXPECT_NE(Page().find("Log path and more."), std::string::npos);
  EXPECT_EQ(List("contentsList")->count(), 3);
  // The contents keep the file's order, so the row equals the topic's number; only the index is
  // sorted.
  EXPECT_EQ(List("contentsList")->currentRow(), 1);
  EXPECT_EQ(List("indexList")->count(), 5);  // every keyword, sorted
  EXPECT_EQ(ToAnsi(List("indexList")->item(0)->text()), "Introduction");
  EXPECT_FALSE(Action("backAction")->isEnabled());

  viewer->OpenHelp(path, "");  // no keyword: the first topic
  EXPECT_EQ(Title(), "NVTally Help - Introduction");
}

TEST_F(HelpViewerTest, LinksBackAndForward) {
  viewer->OpenHelp(path, "Introduction");
  Follow("topic:2");
  EXPECT_EQ(Title(), "NVTally Help - Log trimming");
  EXPECT_TRUE(Action("backAction")->isEnabled());
  Action("backAction")->trigger();
  EXPECT_EQ(Title(), "NVTally Help - Introduction");
  EXPECT_TRUE(Action("forwardAction")->isEnabled());
  Action("forwardAction")->trigger();
  EXPECT_EQ(Title(), "NVTally Help - Log trimming");
  EXPECT_FALSE(Action("forwardAction")->isEnabled());

  // A new way from a step back drops the old way forward.
  Action("backAction")->trigger();
  // The history stands at Introduction with Log trimming ahead; following Setup from here must
  // replace that entry, leaving nothing to go forward to.
  Follow("topic:1");
  EXPECT_FALSE(Action("forwardAction")->isEnabled());
  // Addresses that lead nowhere change nothing.
  for (const char* url : {"topic:9", "topic:-1", "topic:x", "http://example.org/"}) Follow(url);
  // Still the topic reached before the loop: 9 and -1 lie outside topics 0 to 2, x is no number,
  // and the last address has another scheme.
  EXPECT_EQ(Title(), "NVTally Help - Setup: the seven settings");
}

TEST_F(HelpViewerTest, IndexNarrowsAsTypedAndSearchFindsTopics) {
  viewer->OpenHelp(path, "Introduction");
  // setText emits textChanged but not textEdited, so the narrowing has to hang on the former to be
  // seen here. "tr" leaves Trim days and Trimming, with the first one current, and Return opens
  // its topic.
  Box("keywordBox")->setText(FromAnsi("tr"));
  ASSERT_EQ(List("indexList")->count(), 2);
  EXPECT_EQ(ToAnsi(List("indexList")->currentItem()->text()), "Trim days");
  emit Box("keywordBox")->returnPressed();
  EXPECT_EQ(Title(), "NVTally Help - Log trimming");

  // The case differs from the page's "Log path" on purpose: the search must ignore it.
  Box("searchBox")->setText(FromAnsi("LOG path"));
  emit Box("searchBox")->returnPressed();
  ASSERT_EQ(List("resultsList")->count(), 1);
  emit List("resultsList")->itemActivated(List("resultsList")->item(0));
  EXPECT_EQ(Title(), "NVTally Help - Setup: the seven settings");

  Box("searchBox")->setText(FromAnsi("nowhere"));
  emit Box("searchBox")->returnPressed();
  ASSERT_EQ(List("resultsList")->count(), 1);
  EXPECT_EQ(List("resultsList")->item(0)->flags(), Qt::NoItemFlags);  // a note, not a topic
}

TEST_F(HelpViewerTest, AnUnknownKeywordShowsTheIndexWithTheNearestKeywords) {
  viewer->OpenHelp(path, "Setings");
  EXPECT_EQ(Title(), "NVTally Help - Unknown keyword");
  const std::string page = Page();
  EXPECT_NE(page.find("No topic of this help file has the keyword \"Setings\""), std::string::npos);
  // Nearest first: Settings is one letter away from what was asked, so it must stand before
  // Introduction.
  EXPECT_LT(page.find("Settings"), page.find("Introduction"));
  EXPECT_EQ(Tabs()->currentIndex(), 1);
  EXPECT_EQ(ToAnsi(List("indexList")->currentItem()->text()), "Settings");
  // The misspelt keyword selects a neighbour but must not narrow the list.
  EXPECT_EQ(List("indexList")->count(), 5);
  Follow("topic:1");  // the nearest keyword's link
  EXPECT_EQ(Title(), "NVTally Help - Setup: the seven settings");
}

TEST_F(HelpViewerTest, AFileThatCannotBeReadIsToldInTheViewer) {
  // A missing file, a file in a missing directory, and a directory given in place of a file. One
  // viewer takes them in turn, so each page must replace the one before it.
  const struct {
    std::string path;
    const char* says;
  } cases[] = {
      {dir.File("missing.hlp"), "There is no such file."},
      {dir.File("none/NVTALLY.HLP"), "There is no such file."},
      {dir.path, "permission denied"},
  };
  for (const auto& c : cases) {
    viewer->OpenHelp(c.path, "Setup");
    EXPECT_EQ(Title(), "NVTally Help - The help file cannot be opened") << c.path;
    EXPECT_NE(Page().find(c.path), std::string::npos) << c.path;
    EXPECT_NE(Page().find(c.says), std::string::npos) << c.path;
    EXPECT_EQ(List("contentsList")->count(), 0);
    EXPECT_FALSE(Action("backAction")->isEnabled());
  }
  // Readable but without a single topic, which gets a title of its own, apart from the failure to
  // open.
  nvtest::WriteFile(path, "; only a comment\r\n");
  viewer->OpenHelp(path, "Setup");
  EXPECT_EQ(Title(), "NVTally Help - The help file holds no topics");
}

// The file the build ships opens at both keywords the program asks for.
TEST_F(HelpViewerTest, TheShippedFileOpensAtBothKeywords) {
  viewer->OpenHelp(NVTALLY_HELP_FILE, "Introduction");
  EXPECT_EQ(Title(), "NVTally Help - Introduction");
  viewer->OpenHelp(NVTALLY_HELP_FILE, "Setup");
  EXPECT_EQ(Title(), "NVTally Help - Setup: the seven settings");
}

// However narrow the pane, every title of the contents shows whole: a long one wraps onto the
// lines below instead of being cut.
TEST_F(HelpViewerTest, ContentsEntriesAreNeverCut) {
  viewer->OpenHelp(NVTALLY_HELP_FILE, "Introduction");
  viewer->findChild<QSplitter*>()->setSizes({150, 610});
  viewer->show();
  // Row rectangles are measured only once the window is really on view, when the splitter and list
  // have their final sizes.
  ASSERT_TRUE(nvtest::WaitFor([&] { return viewer->windowHandle()->isExposed(); }));
  QListWidget* contents = List("contentsList");
  // The space a Qt style keeps on each side of an item's text. It is taken off twice below: with a
  // margin of 3, a row 140 wide leaves 134 for the words.
  const int margin =
      contents->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, contents) + 1;
  bool wrapped = false;
  for (int row = 0; row < contents->count(); ++row) {
    const QListWidgetItem* item = contents->item(row);
    const QRect place = contents->visualItemRect(item);
    // The height of 10000 is just room to spare, so the result is the full height of the wrapped
    // title.
    const QRect text = contents->fontMetrics().boundingRect(
        QRect(0, 0, place.width() - 2 * margin, 10000), Qt::TextWordWrap, item->text());
    EXPECT_LE(place.right(), contents->viewport()->width()) << ToAnsi(item->text());
    EXPECT_LE(text.height(), place.height()) << ToAnsi(item->text());
    wrapped = wrapped || text.height() > contents->fontMetrics().height();
  }
  // Without a title of more than one line, the height checks above would pass without testing any
  // wrapping.
  EXPECT_TRUE(wrapped) << "the pane is narrow enough to make a title wrap";
  viewer->hide();
}

// The shipped file's path examples show as paths of the host the viewer runs on.
TEST_F(HelpViewerTest, PathExamplesShowInThisHostsForm) {
#ifdef _WIN32
  const std::string here = "C:\\WILDCAT\\LOGS", elsewhere = "/srv/bbs/logs";
#else
  const std::string here = "/srv/bbs/logs", elsewhere = "C:\\WILDCAT\\LOGS";
#endif
  viewer->OpenHelp(NVTALLY_HELP_FILE, "Setup");
  const std::string page = Page();
  EXPECT_NE(page.find("for example " + here + ")"), std::string::npos);
  // Only the directory takes the host's form; the DIR command keeps its backslash before ACTIVITY
  // on every host.
  EXPECT_NE(page.find("DIR /B \"" + here + "\\ACTIVITY.*\""), std::string::npos);
  EXPECT_EQ(page.find(elsewhere), std::string::npos);
  // No opening braces of the file's markup may be left in the text shown.
  EXPECT_EQ(page.find("{{"), std::string::npos);
}

}  // namespace
}  // namespace nv
