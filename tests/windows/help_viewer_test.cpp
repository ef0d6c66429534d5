/*
 * Opens a small help file in the viewer and drives it by sending the signals that a click or the
 * Enter key would send. OpenHelp loads the file and goes to a keyword's topic; the window title
 * and the plain text of the page then tell where the viewer is. Topics are numbered from 0 in file
 * order, and both the rows of the contents list and the "topic:N" links use these numbers. A
 * keyword or file that cannot be found is reported as a page in the viewer.
 */
#include "windows/help_viewer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>

#include "support/temp_dir.h"
#include "widgets/ansi_text.h"

namespace nv {
namespace {

// Three topics with five keywords between them, a semicolon separating the keywords of one topic.
// The tests rely on the order and the counts: a topic put in front shifts each "topic:N", and
// another keyword changes the size of the index.
constexpr char kFile[] =
    "@topic intro\r\n@title Introduction\r\n@keywords Introduction\r\n"
    "Read [[setup]] first, then [[trimming]].\r\n"
    "@topic setup\r\n@title Setup: the seven settings\r\n@keywords Setup; Settings\r\n"
    "Log path and more.\r\n"
    "@topic trimming\r\n@title Log trimming\r\n@keywords Trimming; Trim days\r\n"
    "Old lines go.\r\n";

struct HelpViewerTest : ::testing::Test {
  nvtest::TempDir dir;
  std::unique_ptr<HelpViewer> viewer = BuildHelpViewer();
  // Has to stay below dir: members are initialised in the order they are declared, and this one
  // asks dir for its path.
  std::string path = dir.File("NVTALLY.HLP");
  void SetUp() override { nvtest::WriteFile(path, kFile); }

  std::string Page() const { return ToAnsi(viewer->page->toPlainText()); }
  std::string Title() const { return ToAnsi(viewer->window->windowTitle()); }
  // Sends the page's link signal directly, so addresses that stand on no page can be tried too.
  void Follow(const char* url) { emit viewer->page->anchorClicked(QUrl(FromAnsi(url))); }
};

TEST_F(HelpViewerTest, OpensAtTheKeywordsTopicWithContentsAndIndex) {
  OpenHelp(*viewer, path, "setup");
  EXPECT_EQ(Title(), "NVTally Help - Setup: the seven settings");
  EXPECT_NE(Page().find("Log path and more."), std::string::npos);
  EXPECT_EQ(viewer->contents->count(), 3);
  // Setup is the second topic, and the contents list marks the topic on view.
  EXPECT_EQ(viewer->contents->currentRow(), 1);
  EXPECT_EQ(viewer->index->count(), 5);  // every keyword, sorted
  EXPECT_EQ(ToAnsi(viewer->index->item(0)->text()), "Introduction");
  EXPECT_FALSE(viewer->back->isEnabled());

  OpenHelp(*viewer, path, "");  // no keyword: the first topic
  EXPECT_EQ(Title(), "NVTally Help - Introduction");
}

TEST_F(HelpViewerTest, LinksBackAndForward) {
  OpenHelp(*viewer, path, "Introduction");
  Follow("topic:2");
  EXPECT_EQ(Title(), "NVTally Help - Log trimming");
  EXPECT_TRUE(viewer->back->isEnabled());
  viewer->back->trigger();
  EXPECT_EQ(Title(), "NVTally Help - Introduction");
  EXPECT_TRUE(viewer->forward->isEnabled());
  viewer->forward->trigger();
  EXPECT_EQ(Title(), "NVTally Help - Log trimming");
  EXPECT_FALSE(viewer->forward->isEnabled());

  // A new way from a step back drops the old way forward.
  viewer->back->trigger();
  // The way so far is Introduction, Log trimming, and back. Going to Setup from there replaces Log
  // trimming as the next step, so nothing is left ahead.
  Follow("topic:1");
  EXPECT_FALSE(viewer->forward->isEnabled());
  // Addresses that lead nowhere change nothing.
  for (const char* url : {"topic:9", "topic:-1", "topic:x", "http://example.org/"}) Follow(url);
  // With three topics the valid numbers are 0 to 2: 9 is too high, -1 too low, "x" no number, and
  // the last address is no topic link at all.
  EXPECT_EQ(Title(), "NVTally Help - Setup: the seven settings");
}

TEST_F(HelpViewerTest, IndexNarrowsAsTypedAndSearchFindsTopics) {
  OpenHelp(*viewer, path, "Introduction");
  viewer->index_filter->setText(FromAnsi("tr"));
  // Keywords match from their start: "Trim days" and "Trimming" stay, while "Introduction", which
  // has "tr" inside it, goes.
  ASSERT_EQ(viewer->index->count(), 2);
  // The first match becomes the current one, so Enter in the filter opens its topic.
  EXPECT_EQ(ToAnsi(viewer->index->currentItem()->text()), "Trim days");
  emit viewer->index_filter->returnPressed();
  EXPECT_EQ(Title(), "NVTally Help - Log trimming");

  viewer->search_box->setText(FromAnsi("LOG path"));
  emit viewer->search_box->returnPressed();
  // Case does not matter, and "Log" alone is not enough: the topic Log trimming is not among the
  // results.
  ASSERT_EQ(viewer->results->count(), 1);
  emit viewer->results->itemActivated(viewer->results->item(0));
  EXPECT_EQ(Title(), "NVTally Help - Setup: the seven settings");

  viewer->search_box->setText(FromAnsi("nowhere"));
  emit viewer->search_box->returnPressed();
  ASSERT_EQ(viewer->results->count(), 1);
  EXPECT_EQ(viewer->results->item(0)->flags(), Qt::NoItemFlags);  // a note, not a topic
}

TEST_F(HelpViewerTest, AnUnknownKeywordShowsTheIndexWithTheNearestKeywords) {
  OpenHelp(*viewer, path, "Setings");
  EXPECT_EQ(Title(), "NVTally Help - Unknown keyword");
  const std::string page = Page();
  EXPECT_NE(page.find("No topic of this help file has the keyword \"Setings\""), std::string::npos);
  // The nearest keyword, one letter away, comes first. The check also holds if "Introduction" is
  // not on the page, since npos is larger than any position.
  EXPECT_LT(page.find("Settings"), page.find("Introduction"));
  EXPECT_EQ(viewer->tabs->currentIndex(), 1);
  EXPECT_EQ(ToAnsi(viewer->index->currentItem()->text()), "Settings");
  // The index moves to the nearest keyword but is not narrowed by the unknown one.
  EXPECT_EQ(viewer->index->count(), 5);
  Follow("topic:1");  // the nearest keyword's link
  EXPECT_EQ(Title(), "NVTally Help - Setup: the seven settings");
}

TEST_F(HelpViewerTest, AFileThatCannotBeReadIsToldInTheViewer) {
  const struct {
    std::string path;
    const char* says;
  } cases[] = {
      {dir.File("missing.hlp"), "There is no such file."},
      {dir.File("none/NVTALLY.HLP"), "There is no such file."},
      {dir.path, "permission denied"},
  };
  for (const auto& c : cases) {
    // The same viewer serves every case, so each failed opening must leave no contents and no way
    // back.
    OpenHelp(*viewer, c.path, "Setup");
    EXPECT_EQ(Title(), "NVTally Help - The help file cannot be opened") << c.path;
    EXPECT_NE(Page().find(c.path), std::string::npos) << c.path;
    EXPECT_NE(Page().find(c.says), std::string::npos) << c.path;
    EXPECT_EQ(viewer->contents->count(), 0);
    EXPECT_FALSE(viewer->back->isEnabled());
  }
  // This file can be read, but a line that starts with a semicolon gives no topic, which has a
  // title of its own.
  nvtest::WriteFile(path, "; only a comment\r\n");
  OpenHelp(*viewer, path, "Setup");
  EXPECT_EQ(Title(), "NVTally Help - The help file holds no topics");
}

// The file the build ships opens at both keywords the program asks for.
TEST_F(HelpViewerTest, TheShippedFileOpensAtBothKeywords) {
  // The path is set by the build. The titles expected here are those in the shipped file, which
  // has to keep them.
  OpenHelp(*viewer, NVTALLY_HELP_FILE, "Introduction");
  EXPECT_EQ(Title(), "NVTally Help - Introduction");
  OpenHelp(*viewer, NVTALLY_HELP_FILE, "Setup");
  EXPECT_EQ(Title(), "NVTally Help - Setup: the seven settings");
}

}  // namespace
}  // namespace nv
