#include "windows/viewer_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <algorithm>

#include "widgets/ansi_text.h"
#include "widgets/centre_on_screen.h"
#include "widgets/controls.h"
#include "widgets/fixed_font.h"
#include "widgets/program_icon.h"
#include "widgets/twips.h"
#include "windows/viewer_lines.h"

namespace nv {

namespace {

constexpr int kWidth = 9495;
constexpr int kHeight = 4155;

// Lays out no more of a row's text than its rectangle holds: a row of thousands of characters
// would otherwise be shaped whole at every paint, only to be clipped at the list's edge.
class RowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem row = option;
    initStyleOption(&row, index);
    // Counted in half characters, so that a glyph narrower than the font's own still leaves the
    // rectangle filled.
    const int half = std::max(1, row.fontMetrics.horizontalAdvance(QLatin1Char(' ')) / 2);
    const qsizetype fit = row.rect.width() / half + 1;
    if (row.text.size() > fit) row.text.truncate(fit);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &row, painter, widget);
  }
};

}  // namespace

ViewerFrame::ViewerFrame(QWidget* owner, std::function<void()> closed)
    // Owned, so that it stays above the main window; a window of its own, without minimize and
    // maximize buttons.
    : QMainWindow(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      closed_(std::move(closed)) {
  Build();
  CentreOnScreen(*this, 0);
  connect(quitButton_, &QPushButton::clicked, this, [this] { close(); });
}

void ViewerFrame::Build() {
  setWindowTitle(FromAnsi("Viewer"));
  SetProgramIcon(*this);
  resize(Pixels(kWidth), Pixels(kHeight));
  // Controls keep their places whatever the size of the window: no layout.
  auto* inner = new QWidget(this);
  setCentralWidget(inner);

  headerPanel_ = new QLabel(FromAnsi("Panel3D1"), inner);
  headerPanel_->setObjectName(QStringLiteral("headerPanel"));
  headerPanel_->setTextFormat(Qt::PlainText);
  headerPanel_->setGeometry(TwipsRect(120, 120, 9255, 255));
  headerPanel_->setFont(FixedFont());
  headerPanel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  headerPanel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  SetBackground(*headerPanel_, kLightGrey);

  lineList_ = new QListView(inner);
  lineList_->setObjectName(QStringLiteral("lineList"));
  lineList_->setGeometry(TwipsRect(120, 480, 9255, 2985));
  lineList_->setFont(FixedFont());
  // Rows of one height are what lets the view place a quarter of a million lines at once.
  lineList_->setUniformItemSizes(true);
  lineList_->setTextElideMode(Qt::ElideNone);
  lineList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lineList_->setItemDelegate(new RowDelegate(lineList_));
  lineList_->setAccessibleDescription(FromAnsi("The log lines, in the order of the logs"));
  lines_ = new ViewerLines(lineList_);
  lineList_->setModel(lines_);

  quitButton_ = new QPushButton(FromAnsi("&Quit Viewer"), inner);
  quitButton_->setObjectName(QStringLiteral("quitButton"));
  quitButton_->setGeometry(TwipsRect(120, 3600, 9255, 375));
  QFont button_font = QApplication::font();
  button_font.setPointSizeF(8.25);
  button_font.setBold(true);
  quitButton_->setFont(button_font);
  quitButton_->setAutoDefault(false);
}

void ViewerFrame::closeEvent(QCloseEvent* event) {
  event->accept();
  if (closed_) closed_();
}

void ViewerFrame::SetHeader(std::string_view text) {
  headerPanel_->setText(FromAnsi(text));
  // A screen reader names the list by what it lists.
  lineList_->setAccessibleName(FromAnsi(text));
}

void ViewerFrame::SetButtonCaption(std::string_view text) { quitButton_->setText(FromAnsi(text)); }

void ViewerFrame::AddLine(std::string_view line) { lines_->Append(line); }

void ViewerFrame::EmptyList() { lines_->Clear(); }

void ViewerFrame::ShowLines() {
  const int before = lines_->rowCount();
  lines_->Commit();
  if (!isVisible()) {
    show();
    lineList_->setFocus();
  }
  // A request adds its block below the lines already there: the SysOp is taken to it.
  if (before > 0 && lines_->rowCount() > before) {
    const QModelIndex added = lines_->index(before);
    lineList_->setCurrentIndex(added);
    lineList_->scrollTo(added, QAbstractItemView::PositionAtTop);
  }
  raise();
  activateWindow();
}

ViewerWindow::~ViewerWindow() { delete frame_.data(); }

// The load step of a new viewer. Its close discards it: the window goes once its close event is
// done with it, and a request after this creates a new one.
ViewerFrame& ViewerWindow::Open() {
  if (!frame_) {
    frame_ = new ViewerFrame(owner_, [this] {
      if (frame_) frame_->deleteLater();
      frame_ = nullptr;
    });
  }
  return *frame_;
}

void ViewerWindow::SetCaption(std::string_view text) { Open().setWindowTitle(FromAnsi(text)); }
void ViewerWindow::SetHeader(std::string_view text) { Open().SetHeader(text); }
void ViewerWindow::SetButtonCaption(std::string_view text) { Open().SetButtonCaption(text); }
void ViewerWindow::AddLine(std::string_view line) { Open().AddLine(line); }
void ViewerWindow::EmptyList() { Open().EmptyList(); }
void ViewerWindow::Show() { Open().ShowLines(); }

}  // namespace nv
