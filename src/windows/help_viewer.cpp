/*
 * Holds one parsed help file and shows it a topic at a time. A topic is known throughout by its
 * place, its index in file_.topics: list rows, links and the history carry that number instead of
 * a pointer. OpenHelp drops the old state, reads and parses the file, fills the lists and picks
 * what to show first. Rows, links and keywords then lead to ShowTopic, which records the place in
 * the history and has Display draw it, while Back and Forward move within the history and call
 * Display directly. Notices are drawn on the same page but leave no trace in the history.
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
#include <QUrl>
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

// Path examples as the SysOp types paths on this host.
#ifdef _WIN32
constexpr PathForm kHostPaths = PathForm::Windows;
#else
constexpr PathForm kHostPaths = PathForm::Posix;
#endif

QString Text(std::string_view bytes) { return FromAnsi(bytes); }

void AddEntry(QListWidget& list, std::string_view text, int place) {
  // Constructing the item with the list as its parent appends it and gives the list ownership, so
  // clear() frees it.
  auto* item = new QListWidgetItem(Text(text), &list);
  // The row number will not do in its stead: a filtered index or a search result has rows that do
  // not match the topics' places. ShowItem reads this value back.
  item->setData(Qt::UserRole, place);
}

// Takes plain text, not markup: a keyword or path holding "<" or "&" is shown as typed. Ready HTML
// has to be joined on outside the call.
std::string Paragraph(std::string_view text) { return "<p>" + EscapeHtml(text) + "</p>\n"; }

// An entry longer than the pane wraps onto the lines below: a title cut off in the middle says
// less than none.
QListWidget* MakeList(const char* accessible_name, const char* name) {
  auto* list = new QListWidget;
  list->setObjectName(QLatin1String(name));
  list->setAccessibleName(Text(accessible_name));
  list->setWordWrap(true);
  list->setTextElideMode(Qt::ElideNone);
  // Rows are laid out again when the splitter moves, so the wrapping follows the new width.
  list->setResizeMode(QListView::Adjust);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return list;
}

QLineEdit* MakeBox(const char* accessible_name, const char* hint, const char* name) {
  auto* box = new QLineEdit;
  box->setObjectName(QLatin1String(name));
  box->setAccessibleName(Text(accessible_name));
  box->setPlaceholderText(Text(hint));
  box->setClearButtonEnabled(true);
  return box;
}

// A tab page of a label, a box and a list, the label naming the box for the keyboard.
QWidget* BoxAndList(const char* label_text, QLineEdit* box, QListWidget* list) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* label = new QLabel(Text(label_text));
  // The "&" in the label's text gives the box its Alt key; without a buddy the letter would lead
  // nowhere.
  label->setBuddy(box);
  layout->addWidget(label);
  layout->addWidget(box);
  layout->addWidget(list);
  return page;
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

}  // namespace

HelpViewer::HelpViewer() {
  // Build has to come first, as Connect uses the actions and widgets it creates.
  Build();
  Connect();
}

void HelpViewer::Build() {
  setWindowTitle(Text(kCaption));
  SetProgramIcon(*this);
  resize(760, 520);

  QToolBar* bar = addToolBar(Text("Navigation"));
  bar->setMovable(false);
  back_ = bar->addAction(Text("&Back"));
  back_->setObjectName(QStringLiteral("backAction"));
  back_->setShortcut(QKeySequence::Back);
  back_->setToolTip(Text("Back (Alt+Left)"));
  forward_ = bar->addAction(Text("&Forward"));
  forward_->setObjectName(QStringLiteral("forwardAction"));
  forward_->setShortcut(QKeySequence::Forward);
  forward_->setToolTip(Text("Forward (Alt+Right)"));

  contents_ = MakeList("Contents", "contentsList");
  indexFilter_ = MakeBox("Keyword", "Type a keyword", "keywordBox");
  index_ = MakeList("Index", "indexList");
  searchBox_ = MakeBox("Search for", "Words to find, then Enter", "searchBox");
  results_ = MakeList("Topics found", "resultsList");
  tabs_ = new QTabWidget;
  tabs_->setObjectName(QStringLiteral("tabs"));
  tabs_->setAccessibleName(Text("Contents, index and search"));
  tabs_->addTab(contents_, Text("&Contents"));
  tabs_->addTab(BoxAndList("&Keyword:", indexFilter_, index_), Text("&Index"));
  tabs_->addTab(BoxAndList("Search &for:", searchBox_, results_), Text("&Search"));

  page_ = new QTextBrowser;
  page_->setObjectName(QStringLiteral("topicPage"));
  // Left to itself the browser would try to load a clicked link as a document. With this off it
  // only emits anchorClicked, and FollowLink decides.
  page_->setOpenLinks(false);
  page_->setAccessibleName(Text("Help topic"));
  // TextBrowserInteraction covers the mouse and links by keyboard, but not selecting text by
  // keyboard, so that flag is added.
  page_->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);

  auto* split = new QSplitter;
  split->addWidget(tabs_);
  split->addWidget(page_);
  // Index 1 is the topic page: it takes the extra width when the window grows, while the tabs keep
  // theirs.
  split->setStretchFactor(1, 1);
  split->setSizes({240, 520});
  setCentralWidget(split);
  UpdateHistoryActions();
}

void HelpViewer::Connect() {
  connect(back_, &QAction::triggered, this, [this] { Step(-1); });
  connect(forward_, &QAction::triggered, this, [this] { Step(+1); });
  connect(page_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { FollowLink(url); });
  for (QListWidget* list : {contents_, index_, results_}) {
    // A click and an activation by Enter or double-click both open the row. Where one action sends
    // both signals, the second finds the topic already current in ShowTopic and adds no history
    // entry.
    connect(list, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { ShowItem(item); });
    connect(list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ShowItem(item); });
  }
  connect(indexFilter_, &QLineEdit::textChanged, this,
          [this](const QString& text) { FillIndex(text); });
  // FillIndex makes the first match current, so Enter opens it without leaving the box. With no
  // match the item is null and ShowItem ignores it.
  connect(indexFilter_, &QLineEdit::returnPressed, this,
          [this] { ShowItem(index_->currentItem()); });
  connect(searchBox_, &QLineEdit::returnPressed, this, [this] { Search(); });
}

int HelpViewer::PlaceOf(const HelpTopic* topic) const {
  // Pointer subtraction, so the topic must be an element of the present file_.topics. A pointer
  // kept from before OpenHelp replaced file_ has no place here.
  return static_cast<int>(topic - file_.topics.data());
}

// A page of the viewer's own, not a topic: the history stays as it is.
void HelpViewer::ShowNotice(std::string_view title, const std::string& body_html) {
  page_->setHtml(Text("<h2>" + EscapeHtml(title) + "</h2>\n" + body_html));
  setWindowTitle(Text(std::string(kCaption) + " - " + std::string(title)));
}

void HelpViewer::UpdateHistoryActions() {
  back_->setEnabled(!history_.empty() && at_ > 0);
  // With three entries and at_ at 1 both actions are enabled; at 2 the test is 3 < 3, so Forward
  // is disabled.
  forward_->setEnabled(!history_.empty() && at_ + 1 < history_.size());
}

void HelpViewer::Display(int place) {
  // The place is used unchecked: it must be below file_.topics.size(). FollowLink tests the number
  // in a link before it comes this far.
  const HelpTopic& topic = file_.topics[static_cast<size_t>(place)];
  page_->setHtml(Text(TopicHtml(file_, topic, kHostPaths)));
  setWindowTitle(Text(std::string(kCaption) + " - " + topic.title));
  // Contents rows stand in the order of the topics, so the place is also the row. Setting it in
  // code emits neither itemActivated nor itemClicked, so this does not call back into ShowTopic.
  contents_->setCurrentRow(place);
  UpdateHistoryActions();
}

void HelpViewer::Step(int by) {
  if (history_.empty()) return;
  // Signed, so that a step back from 0 gives -1 and is refused below; in size_t it would wrap to a
  // huge index.
  const long to = static_cast<long>(at_) + by;
  if (to < 0 || to >= static_cast<long>(history_.size())) return;
  at_ = static_cast<size_t>(to);
  // Not ShowTopic, which would cut off the entries ahead and make Forward useless after a step
  // back.
  Display(history_[at_]);
}

void HelpViewer::FillIndex(const QString& filter) {
  index_->clear();
  for (const HelpKeyword& entry : KeywordIndex(file_)) {
    const QString keyword = Text(entry.keyword);
    if (keyword.startsWith(filter, Qt::CaseInsensitive) || filter.isEmpty())
      AddEntry(*index_, entry.keyword, PlaceOf(entry.topic));
  }
  if (index_->count() > 0) index_->setCurrentRow(0);
}

void HelpViewer::Search() {
  results_->clear();
  const std::vector<const HelpTopic*> found = SearchTopics(file_, ToAnsi(searchBox_->text()));
  for (const HelpTopic* topic : found) AddEntry(*results_, topic->title, PlaceOf(topic));
  // A blank search leaves the list empty; the notice is for words that were looked for and not
  // found.
  if (found.empty() && !searchBox_->text().trimmed().isEmpty()) {
    // This row gets no place under Qt::UserRole, so ShowItem would pass it over, and without flags
    // it cannot be selected.
    auto* none = new QListWidgetItem(Text("(no topic holds these words)"), results_);
    none->setFlags(Qt::NoItemFlags);
  } else if (!found.empty()) {
    results_->setCurrentRow(0);
  }
}

void HelpViewer::ShowItem(QListWidgetItem* item) {
  if (!item || !item->data(Qt::UserRole).isValid()) return;
  ShowTopic(item->data(Qt::UserRole).toInt());
}

void HelpViewer::FollowLink(const QUrl& url) {
  // Links to topics have the form of the scheme, a colon and the place, as ShowUnknownKeyword
  // writes them. Other schemes do nothing.
  if (url.scheme() != QLatin1String(kTopicScheme)) return;
  bool ok = false;
  const int place = url.path().toInt(&ok);
  // A path that is no number, is negative or lies past the last topic is ignored, so Display gets
  // a valid index.
  if (ok && place >= 0 && place < static_cast<int>(file_.topics.size())) ShowTopic(place);
}

void HelpViewer::ShowUnknownKeyword(std::string_view keyword) {
  const std::vector<std::string> nearest = NearestKeywords(file_, keyword, kNearest);
  std::string body = Paragraph("No topic of this help file has the keyword \"" +
                               std::string(keyword) + "\". The nearest keywords are:");
  body += "<ul>\n";
  for (const std::string& near : nearest) {
    const int place = PlaceOf(FindKeyword(file_, near));
    body += "<li><a href=\"" + std::string(kTopicScheme) + ":" + std::to_string(place) + "\">" +
            EscapeHtml(near) + "</a></li>\n";
  }
  body += "</ul>\n" + Paragraph("The Index tab lists every keyword.");
  ShowNotice("Unknown keyword", body);
  // Tab 1 is the index, by the order of the addTab calls in Build.
  tabs_->setCurrentIndex(1);
  indexFilter_->clear();
  // clear() emits textChanged only if the box held text, so the full index is filled here without
  // relying on that signal.
  FillIndex({});
  if (!nearest.empty()) {
    // The nearest keyword is made current, so that once OpenHelp has moved the focus to the index,
    // Enter opens it.
    const QList<QListWidgetItem*> match = index_->findItems(Text(nearest[0]), Qt::MatchExactly);
    if (!match.isEmpty()) index_->setCurrentItem(match[0]);
  }
}

void HelpViewer::ReportProblems() {
  if (file_.problems.empty()) {
    statusBar()->clearMessage();
    return;
  }
  const HelpProblem& first = file_.problems.front();
  std::string text =
      kHelpFileName + std::string(" line ") + std::to_string(first.line) + ": " + first.text;
  // With three problems the line shows the first and ends in "(and 2 more)".
  if (file_.problems.size() > 1)
    text += " (and " + std::to_string(file_.problems.size() - 1) + " more)";
  statusBar()->showMessage(Text(text));
}

void HelpViewer::OpenHelp(std::string_view path, std::string_view keyword) {
  // All state of the former file goes before the new one is read: its places would point at other
  // topics, and a failed read must not leave its rows to be clicked.
  history_.clear();
  at_ = 0;
  file_ = {};
  contents_->clear();
  index_->clear();
  results_->clear();
  std::string bytes;
  if (const host::IoError error = ReadHelpFile(path, bytes); error != host::IoError::None) {
    ShowNotice(
        "The help file cannot be opened",
        Paragraph("The help file " + std::string(path) + " was asked for. " + ReadFailure(error)) +
            Paragraph("NVTally looks for NVTALLY.HLP in the log directory first, then "
                      "beside the program. Saving the configuration in the setup dialog "
                      "places a copy in the log directory."));
    // ShowNotice does not touch the actions, so Back and Forward are disabled here for the emptied
    // history.
    UpdateHistoryActions();
    return;
  }
  file_ = ParseHelpFile(bytes);
  ReportProblems();
  // One row for each topic, in file order and with none left out: Display relies on row and place
  // being equal.
  for (const HelpTopic& topic : file_.topics) AddEntry(*contents_, topic.title, PlaceOf(&topic));
  FillIndex({});
  if (file_.topics.empty()) {
    ShowNotice("The help file holds no topics",
               Paragraph("The help file " + std::string(path) + " holds no \"@topic\" line."));
    UpdateHistoryActions();
    return;
  }
  // The keyboard starts where the reading does: the topic, or the index of an unknown keyword.
  if (Trim(keyword).empty()) {
    ShowTopic(0);
  } else if (const HelpTopic* topic = FindKeyword(file_, Trim(keyword))) {
    ShowTopic(PlaceOf(topic));
  } else {
    ShowUnknownKeyword(keyword);
    index_->setFocus();
    return;
  }
  page_->setFocus();
}

void HelpViewer::ShowTopic(int place) {
  // Showing the current topic again redraws it but adds no second entry, so Back does not seem to
  // stand still.
  if (!history_.empty() && history_[at_] == place) {
    Display(place);
    return;
  }
  if (!history_.empty()) history_.resize(at_ + 1);  // a new way forward replaces the old
  // For example, with places 0, 4, 7 and at_ at 1, showing 9 drops the 7 and leaves 0, 4, 9 with
  // at_ at 2.
  history_.push_back(place);
  at_ = history_.size() - 1;
  Display(place);
}

}  // namespace nv
