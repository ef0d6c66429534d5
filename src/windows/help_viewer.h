// The help viewer's window: the contents, an index by keyword and a search beside a browser pane
// that shows one topic at a time, with back and forward. It tells of a missing or unreadable file
// and of an unknown keyword on its own page. Its controls keep their object names ("backAction",
// "forwardAction", "tabs", "contentsList", "keywordBox", "indexList", "searchBox", "resultsList",
// "topicPage"), for tests and tools that look one up.
#pragma once

#include <QMainWindow>
#include <string>
#include <string_view>
#include <vector>

#include "help/help_file.h"

class QAction;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabWidget;
class QTextBrowser;
class QUrl;

namespace nv {

class HelpViewer : public QMainWindow {
 public:
  HelpViewer();

  // Reads the file and shows the topic of the keyword, or the file's first topic for an empty
  // keyword.
  void OpenHelp(std::string_view path, std::string_view keyword);

  // Shows the topic at `place` in the file and adds it to the history.
  void ShowTopic(int place);

 private:
  void Build();
  void Connect();
  int PlaceOf(const HelpTopic* topic) const;
  void ShowNotice(std::string_view title, const std::string& body_html);
  void UpdateHistoryActions();
  void Display(int place);
  void Step(int by);
  void FillIndex(const QString& filter);
  void Search();
  void ShowItem(QListWidgetItem* item);
  void FollowLink(const QUrl& url);
  void ShowUnknownKeyword(std::string_view keyword);
  void ReportProblems();

  QAction* back_ = nullptr;
  QAction* forward_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QListWidget* contents_ = nullptr;  // the topics' titles in the order of the file
  QLineEdit* indexFilter_ = nullptr;
  QListWidget* index_ = nullptr;  // the keywords; typing in the filter narrows them
  QLineEdit* searchBox_ = nullptr;
  QListWidget* results_ = nullptr;  // topics holding every word searched for
  QTextBrowser* page_ = nullptr;

  HelpFile file_;
  std::vector<int> history_;  // places in file_.topics
  size_t at_ = 0;             // the one shown, when history_ is not empty
};

}  // namespace nv
