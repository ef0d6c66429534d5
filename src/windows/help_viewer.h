// The help viewer's window: the contents, an index by keyword and a search beside a browser pane
// that shows one topic at a time, with back and forward. It tells of a missing or unreadable file
// and of an unknown keyword on its own page.
#pragma once

#include <QMainWindow>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "help/help_file.h"

class QAction;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;

namespace nv {

struct HelpViewer {
  std::unique_ptr<QMainWindow> window;
  QAction* back = nullptr;
  QAction* forward = nullptr;
  QTabWidget* tabs = nullptr;
  QListWidget* contents = nullptr;  // the topics' titles in the order of the file
  QLineEdit* index_filter = nullptr;
  QListWidget* index = nullptr;  // the keywords; typing in the filter narrows them
  QLineEdit* search_box = nullptr;
  QListWidget* results = nullptr;  // topics holding every word searched for
  QTextBrowser* page = nullptr;

  std::string path;
  HelpFile file;
  std::vector<int> history;  // places in file.topics
  size_t at = 0;             // the one shown, when history is not empty
};

std::unique_ptr<HelpViewer> BuildHelpViewer();

// Reads the file and shows the topic of the keyword, or the file's first topic for an empty
// keyword.
void OpenHelp(HelpViewer& viewer, std::string_view path, std::string_view keyword);

// Shows the topic at `place` in the file and adds it to the history.
void ShowTopic(HelpViewer& viewer, int place);

}  // namespace nv
