/*
 * Shows a parsed help file in a window, with contents, index and search lists beside the page.
 * BuildHelpViewer makes the widgets and connects them; OpenHelp then fills them from a file and
 * can be called again for another. A topic travels as its place, its position in v.file.topics:
 * list items carry it as data, links as their URL path, and the history is a row of places. Lists
 * and links go through ShowTopic, which records the visit, while Back and Forward only move v.at
 * in Step; both end in Display.
 */
#include "windows/help_viewer.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/text.h"
#include "help/help_page.h"
#include "help/read_help_file.h"
#include "platform/host.h"
#include "widgets/ansi_text.h"
#include "widgets/program_icon.h"

namespace nv {

namespace {

constexpr char kCaption[] = "NVTally Help";
constexpr size_t kNearest = 8;

QString Text(std::string_view bytes) { return FromAnsi(bytes); }

// The list owns the item from its construction. ShowItem reads the place back from Qt::UserRole.
void AddEntry(QListWidget& list, std::string_view text, int place) {
  auto* item = new QListWidgetItem(Text(text), &list);
  item->setData(Qt::UserRole, place);
}

// The topic must be an element of v.file.topics itself, not a copy, as its place is its distance
// from the first element: the third topic gives 2.
int PlaceOf(const HelpViewer& v, const HelpTopic* topic) {
  return static_cast<int>(topic - v.file.topics.data());
}

// A page of the viewer's own, not a topic: the history stays as it is.
void ShowNotice(HelpViewer& v, std::string_view title, const std::string& body_html) {
  // The title is escaped here but the body goes in as HTML, so callers escape their own text, as
  // Paragraph does.
  v.page->setHtml(Text("<h2>" + EscapeHtml(title) + "</h2>\n" + body_html));
  v.window->setWindowTitle(Text(std::string(kCaption) + " - " + std::string(title)));
}

std::string Paragraph(std::string_view text) { return "<p>" + EscapeHtml(text) + "</p>\n"; }

// With three visits and v.at at 2, Back is enabled and Forward is not, since 2 + 1 is not below 3.
// An empty history disables both.
void UpdateHistoryActions(HelpViewer& v) {
  v.back->setEnabled(!v.history.empty() && v.at > 0);
  v.forward->setEnabled(!v.history.empty() && v.at + 1 < v.history.size());
}

// Expects a valid place and leaves the history alone, so that Step can use it too.
void Display(HelpViewer& v, int place) {
  const HelpTopic& topic = v.file.topics[static_cast<size_t>(place)];
  v.page->setHtml(Text(TopicHtml(v.file, topic)));
  v.window->setWindowTitle(Text(std::string(kCaption) + " - " + topic.title));
  // Rows of the contents list match places, as OpenHelp adds one entry per topic in order. Setting
  // the row emits neither signal that Connect listens to on the list, so this does not lead back
  // to ShowTopic.
  v.contents->setCurrentRow(place);
  UpdateHistoryActions(v);
}

void Step(HelpViewer& v, int by) {
  if (v.history.empty()) return;
  // Signed, so that a step back from 0 gives -1 and is refused below instead of wrapping to a huge
  // position.
  const long to = static_cast<long>(v.at) + by;
  if (to < 0 || to >= static_cast<long>(v.history.size())) return;
  v.at = static_cast<size_t>(to);
  Display(v, v.history[v.at]);
}

void FillIndex(HelpViewer& v, const QString& filter) {
  v.index->clear();
  for (const HelpKeyword& entry : KeywordIndex(v.file)) {
    const QString keyword = Text(entry.keyword);
    if (keyword.startsWith(filter, Qt::CaseInsensitive) || filter.isEmpty())
      AddEntry(*v.index, entry.keyword, PlaceOf(v, entry.topic));
  }
  // The first match becomes current because Enter in the keyword box opens the current item.
  if (v.index->count() > 0) v.index->setCurrentRow(0);
}

void Search(HelpViewer& v) {
  v.results->clear();
  const std::vector<const HelpTopic*> found = SearchTopics(v.file, ToAnsi(v.search_box->text()));
  for (const HelpTopic* topic : found) AddEntry(*v.results, topic->title, PlaceOf(v, topic));
  // Blank input leaves the list empty without this row. The row carries no place, so ShowItem
  // passes over it.
  if (found.empty() && !v.search_box->text().trimmed().isEmpty()) {
    auto* none = new QListWidgetItem(Text("(no topic holds these words)"), v.results);
    none->setFlags(Qt::NoItemFlags);
  } else if (!found.empty()) {
    v.results->setCurrentRow(0);
  }
}

// The item is null when Enter is pressed in the keyword box while the index is empty.
void ShowItem(HelpViewer& v, QListWidgetItem* item) {
  if (!item || !item->data(Qt::UserRole).isValid()) return;
  ShowTopic(v, item->data(Qt::UserRole).toInt());
}

// A link's path must be a whole number within the topics, because Display indexes them unchecked:
// with five topics, 4 shows the last and 5 does nothing.
void FollowLink(HelpViewer& v, const QUrl& url) {
  if (url.scheme() != QLatin1String(kTopicScheme)) return;
  bool ok = false;
  const int place = url.path().toInt(&ok);
  if (ok && place >= 0 && place < static_cast<int>(v.file.topics.size())) ShowTopic(v, place);
}

QListWidget* MakeList(const char* name) {
  auto* list = new QListWidget;
  list->setAccessibleName(Text(name));
  return list;
}

QLineEdit* MakeBox(const char* name, const char* hint) {
  auto* box = new QLineEdit;
  box->setAccessibleName(Text(name));
  box->setPlaceholderText(Text(hint));
  box->setClearButtonEnabled(true);
  return box;
}

// A tab page of a label, a box and a list, the label naming the box for the keyboard.
QWidget* BoxAndList(const char* label_text, QLineEdit* box, QListWidget* list) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* label = new QLabel(Text(label_text));
  label->setBuddy(box);
  layout->addWidget(label);
  layout->addWidget(box);
  layout->addWidget(list);
  return page;
}

void Build(HelpViewer& v) {
  v.window = std::make_unique<QMainWindow>();
  QMainWindow& w = *v.window;
  w.setWindowTitle(Text(kCaption));
  SetProgramIcon(w);
  w.resize(760, 520);

  QToolBar* bar = w.addToolBar(Text("Navigation"));
  bar->setMovable(false);
  v.back = bar->addAction(Text("&Back"));
  v.back->setShortcut(QKeySequence::Back);
  v.back->setToolTip(Text("Back (Alt+Left)"));
  v.forward = bar->addAction(Text("&Forward"));
  v.forward->setShortcut(QKeySequence::Forward);
  v.forward->setToolTip(Text("Forward (Alt+Right)"));

  v.contents = MakeList("Contents");
  v.index_filter = MakeBox("Keyword", "Type a keyword");
  v.index = MakeList("Index");
  v.search_box = MakeBox("Search for", "Words to find, then Enter");
  v.results = MakeList("Topics found");
  v.tabs = new QTabWidget;
  v.tabs->setAccessibleName(Text("Contents, index and search"));
  v.tabs->addTab(v.contents, Text("&Contents"));
  v.tabs->addTab(BoxAndList("&Keyword:", v.index_filter, v.index), Text("&Index"));
  v.tabs->addTab(BoxAndList("Search &for:", v.search_box, v.results), Text("&Search"));

  v.page = new QTextBrowser;
  // The browser would otherwise try to load a clicked link itself; this way it only emits
  // anchorClicked, which FollowLink handles.
  v.page->setOpenLinks(false);
  v.page->setAccessibleName(Text("Help topic"));
  v.page->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);

  auto* split = new QSplitter;
  split->addWidget(v.tabs);
  split->addWidget(v.page);
  // The page, at index 1, takes the extra width when the window grows. The starting widths add up
  // to the window's 760.
  split->setStretchFactor(1, 1);
  split->setSizes({240, 520});
  w.setCentralWidget(split);
  UpdateHistoryActions(v);
}

// The handlers keep a reference to the viewer, so it must stay at one address while its widgets
// live; BuildHelpViewer therefore makes it on the heap before connecting.
void Connect(HelpViewer& v) {
  QObject::connect(v.back, &QAction::triggered, [&v] { Step(v, -1); });
  QObject::connect(v.forward, &QAction::triggered, [&v] { Step(v, +1); });
  QObject::connect(v.page, &QTextBrowser::anchorClicked,
                   [&v](const QUrl& url) { FollowLink(v, url); });
  // One mouse action can both click and activate an item. The second call then finds its topic
  // already current in ShowTopic and adds nothing to the history.
  for (QListWidget* list : {v.contents, v.index, v.results}) {
    QObject::connect(list, &QListWidget::itemActivated,
                     [&v](QListWidgetItem* item) { ShowItem(v, item); });
    QObject::connect(list, &QListWidget::itemClicked,
                     [&v](QListWidgetItem* item) { ShowItem(v, item); });
  }
  QObject::connect(v.index_filter, &QLineEdit::textChanged,
                   [&v](const QString& text) { FillIndex(v, text); });
  QObject::connect(v.index_filter, &QLineEdit::returnPressed,
                   [&v] { ShowItem(v, v.index->currentItem()); });
  QObject::connect(v.search_box, &QLineEdit::returnPressed, [&v] { Search(v); });
}

std::string ReadFailure(host::IoError error) {
  switch (error) {
    case host::IoError::FileNotFound:
    case host::IoError::PathNotFound:
      return "There is no such file.";
    case host::IoError::PermissionDenied:
      return "It cannot be read: permission denied (or it is a directory).";
    case host::IoError::FileAlreadyOpen:
      return "It cannot be read: another program holds it open.";
    default:
      return "It cannot be read.";
  }
}

void ShowUnknownKeyword(HelpViewer& v, std::string_view keyword) {
  const std::vector<std::string> nearest = NearestKeywords(v.file, keyword, kNearest);
  std::string body = Paragraph("No topic of this help file has the keyword \"" +
                               std::string(keyword) + "\". The nearest keywords are:");
  body += "<ul>\n";
  for (const std::string& near : nearest) {
    // The links have the same form as those FollowLink accepts, so a click on a suggestion opens
    // its topic.
    const int place = PlaceOf(v, FindKeyword(v.file, near));
    body += "<li><a href=\"" + std::string(kTopicScheme) + ":" + std::to_string(place) + "\">" +
            EscapeHtml(near) + "</a></li>\n";
  }
  body += "</ul>\n" + Paragraph("The Index tab lists every keyword.");
  ShowNotice(v, "Unknown keyword", body);
  v.tabs->setCurrentIndex(1);
  // Clearing the box refills the index through textChanged only if it held text, hence the direct
  // call as well.
  v.index_filter->clear();
  FillIndex(v, {});
  if (!nearest.empty()) {
    const QList<QListWidgetItem*> match = v.index->findItems(Text(nearest[0]), Qt::MatchExactly);
    if (!match.isEmpty()) v.index->setCurrentItem(match[0]);
  }
}

// The status bar has room for the first problem only; the others are counted, so three problems
// end in "(and 2 more)".
void ReportProblems(HelpViewer& v) {
  if (v.file.problems.empty()) {
    v.window->statusBar()->clearMessage();
    return;
  }
  const HelpProblem& first = v.file.problems.front();
  std::string text =
      kHelpFileName + std::string(" line ") + std::to_string(first.line) + ": " + first.text;
  if (v.file.problems.size() > 1)
    text += " (and " + std::to_string(v.file.problems.size() - 1) + " more)";
  v.window->statusBar()->showMessage(Text(text));
}

}  // namespace

std::unique_ptr<HelpViewer> BuildHelpViewer() {
  auto viewer = std::make_unique<HelpViewer>();
  Build(*viewer);
  Connect(*viewer);
  return viewer;
}

void OpenHelp(HelpViewer& v, std::string_view path, std::string_view keyword) {
  // Places in the history and the lists belong to the previous file, so they all go before the new
  // one is read. If reading fails, the viewer stays empty behind the notice.
  v.path = path;
  v.history.clear();
  v.at = 0;
  v.file = {};
  v.contents->clear();
  v.index->clear();
  v.results->clear();
  std::string bytes;
  if (const host::IoError error = ReadHelpFile(path, bytes); error != host::IoError::None) {
    ShowNotice(
        v, "The help file cannot be opened",
        Paragraph("The help file " + std::string(path) + " was asked for. " + ReadFailure(error)) +
            Paragraph("NVTally looks for NVTALLY.HLP in the log directory first, then "
                      "beside the program. Saving the configuration in the setup dialog "
                      "places a copy in the log directory."));
    UpdateHistoryActions(v);
    return;
  }
  // Stored in v.file before entries are added, because PlaceOf measures addresses within
  // v.file.topics.
  v.file = ParseHelpFile(bytes);
  ReportProblems(v);
  for (const HelpTopic& topic : v.file.topics)
    AddEntry(*v.contents, topic.title, PlaceOf(v, &topic));
  FillIndex(v, {});
  // Must come before the keyword is looked at: a blank one shows place 0, which needs at least one
  // topic.
  if (v.file.topics.empty()) {
    ShowNotice(v, "The help file holds no topics",
               Paragraph("The help file " + std::string(path) + " holds no \"@topic\" line."));
    UpdateHistoryActions(v);
    return;
  }
  // The keyboard starts where the reading does: the topic, or the index of an unknown keyword.
  if (Trim(keyword).empty()) {
    ShowTopic(v, 0);
  } else if (const HelpTopic* topic = FindKeyword(v.file, Trim(keyword))) {
    ShowTopic(v, PlaceOf(v, topic));
  } else {
    ShowUnknownKeyword(v, keyword);
    v.index->setFocus();
    return;
  }
  v.page->setFocus();
}

void ShowTopic(HelpViewer& v, int place) {
  // Showing the current topic again adds no second entry and keeps the way forward.
  if (!v.history.empty() && v.history[v.at] == place) {
    Display(v, place);
    return;
  }
  // With history 0, 3, 5 and v.at at 1, showing 7 cuts it to 0, 3 and then makes it 0, 3, 7 with
  // v.at at 2.
  if (!v.history.empty()) v.history.resize(v.at + 1);  // a new way forward replaces the old
  v.history.push_back(place);
  v.at = v.history.size() - 1;
  Display(v, place);
}

}  // namespace nv
