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

void ViewerFrame::closeEvent(QCloseEvent* event) {
  event->accept();
  if (on_close) on_close();
}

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

std::unique_ptr<ViewerWidgets> Build(QWidget* owner) {
  auto f = std::make_unique<ViewerWidgets>();
  // Owned, so that it stays above the main window; a window of its own, without minimize and
  // maximize buttons.
  f->window = new ViewerFrame(owner);
  ViewerFrame& w = *f->window;
  w.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  w.setWindowTitle(FromAnsi("Viewer"));
  SetProgramIcon(w);
  w.resize(Pixels(kWidth), Pixels(kHeight));
  // Controls keep their places whatever the size of the window: no layout.
  auto* inner = new QWidget(&w);
  w.setCentralWidget(inner);

  f->headerPanel = new QLabel(FromAnsi("Panel3D1"), inner);
  f->headerPanel->setTextFormat(Qt::PlainText);
  f->headerPanel->setGeometry(TwipsRect(120, 120, 9255, 255));
  f->headerPanel->setFont(FixedFont());
  f->headerPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  f->headerPanel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  SetBackground(*f->headerPanel, kLightGrey);

  f->lineList = new QListView(inner);
  f->lineList->setGeometry(TwipsRect(120, 480, 9255, 2985));
  f->lineList->setFont(FixedFont());
  // Rows of one height are what lets the view place a quarter of a million lines at once.
  f->lineList->setUniformItemSizes(true);
  f->lineList->setTextElideMode(Qt::ElideNone);
  f->lineList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  f->lineList->setItemDelegate(new RowDelegate(f->lineList));
  f->lineList->setAccessibleDescription(FromAnsi("The log lines, in the order of the logs"));
  f->lines = new ViewerLines(f->lineList);
  f->lineList->setModel(f->lines);

  f->quitButton = new QPushButton(FromAnsi("&Quit Viewer"), inner);
  f->quitButton->setGeometry(TwipsRect(120, 3600, 9255, 375));
  QFont button_font = QApplication::font();
  button_font.setPointSizeF(8.25);
  button_font.setBold(true);
  f->quitButton->setFont(button_font);
  f->quitButton->setAutoDefault(false);
  return f;
}

}  // namespace

ViewerWindow::~ViewerWindow() {
  if (widgets_) delete widgets_->window.data();
}

// The load step of a new viewer: centred, and no lines yet.
ViewerWidgets& ViewerWindow::Open() {
  if (widgets_) return *widgets_;
  widgets_ = Build(owner_);
  ViewerWidgets& f = *widgets_;
  CentreOnScreen(*f.window, 0);
  f.lines->Clear();
  QObject::connect(f.quitButton, &QPushButton::clicked, f.window,
                   [this] { widgets_->window->close(); });
  f.window->on_close = [this] { Discard(); };
  return f;
}

// The window goes once its close event is done with it; a request after this creates a new one.
void ViewerWindow::Discard() {
  if (widgets_->window) widgets_->window->deleteLater();
  widgets_.reset();
}

void ViewerWindow::SetCaption(std::string_view text) {
  Open().window->setWindowTitle(FromAnsi(text));
}

void ViewerWindow::SetHeader(std::string_view text) {
  ViewerWidgets& f = Open();
  f.headerPanel->setText(FromAnsi(text));
  // A screen reader names the list by what it lists.
  f.lineList->setAccessibleName(FromAnsi(text));
}

void ViewerWindow::SetButtonCaption(std::string_view text) {
  Open().quitButton->setText(FromAnsi(text));
}

void ViewerWindow::AddLine(std::string_view line) { Open().lines->Append(line); }

void ViewerWindow::EmptyList() { Open().lines->Clear(); }

void ViewerWindow::Show() {
  ViewerWidgets& f = Open();
  const int before = f.lines->rowCount();
  f.lines->Commit();
  if (!f.window->isVisible()) {
    f.window->show();
    f.lineList->setFocus();
  }
  // A request adds its block below the lines already there: the SysOp is taken to it.
  if (before > 0 && f.lines->rowCount() > before) {
    const QModelIndex added = f.lines->index(before);
    f.lineList->setCurrentIndex(added);
    f.lineList->scrollTo(added, QAbstractItemView::PositionAtTop);
  }
  f.window->raise();
  f.window->activateWindow();
}

}  // namespace nv
