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

void Form4Window::closeEvent(QCloseEvent* event) {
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

std::unique_ptr<Form4> Build(QWidget* owner) {
  auto f = std::make_unique<Form4>();
  // Owned, so that it stays above the main window; a window of its own, without minimize and
  // maximize buttons.
  f->window = new Form4Window(owner);
  Form4Window& w = *f->window;
  w.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  w.setWindowTitle(FromAnsi("Viewer"));
  SetProgramIcon(w);
  w.resize(Pixels(kWidth), Pixels(kHeight));

  f->Panel3D1 = new QLabel(FromAnsi("Panel3D1"), &w);
  f->Panel3D1->setTextFormat(Qt::PlainText);
  f->Panel3D1->setGeometry(TwipsRect(120, 120, 9255, 255));
  f->Panel3D1->setFont(FixedFont());
  f->Panel3D1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  f->Panel3D1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  SetBackground(*f->Panel3D1, kLightGrey);

  f->List1 = new QListView(&w);
  f->List1->setGeometry(TwipsRect(120, 480, 9255, 2985));
  f->List1->setFont(FixedFont());
  // Rows of one height are what lets the view place a quarter of a million lines at once.
  f->List1->setUniformItemSizes(true);
  f->List1->setTextElideMode(Qt::ElideNone);
  f->List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  f->List1->setItemDelegate(new RowDelegate(f->List1));
  f->List1->setAccessibleDescription(FromAnsi("The log lines, in the order of the logs"));
  f->lines = new ViewerLines(f->List1);
  f->List1->setModel(f->lines);

  f->Command3D1 = new QPushButton(FromAnsi("&Quit Viewer"), &w);
  f->Command3D1->setGeometry(TwipsRect(120, 3600, 9255, 375));
  QFont button_font = QApplication::font();
  button_font.setPointSizeF(8.25);
  button_font.setBold(true);
  f->Command3D1->setFont(button_font);
  f->Command3D1->setAutoDefault(false);
  return f;
}

}  // namespace

ViewerWindow::~ViewerWindow() {
  if (form_) delete form_->window.data();
}

// The load step of a new viewer: centred, and no lines yet.
Form4& ViewerWindow::Open() {
  if (form_) return *form_;
  form_ = Build(owner_);
  Form4& f = *form_;
  CentreOnScreen(*f.window, 0);
  f.lines->Clear();
  QObject::connect(f.Command3D1, &QPushButton::clicked, f.window,
                   [this] { form_->window->close(); });
  f.window->on_close = [this] { Form4_Unload(); };
  return f;
}

// The window goes once its close event is done with it; a request after this creates a new one.
void ViewerWindow::Form4_Unload() {
  if (form_->window) form_->window->deleteLater();
  form_.reset();
}

void ViewerWindow::SetCaption(std::string_view text) {
  Open().window->setWindowTitle(FromAnsi(text));
}

void ViewerWindow::SetHeader(std::string_view text) {
  Form4& f = Open();
  f.Panel3D1->setText(FromAnsi(text));
  // A screen reader names the list by what it lists.
  f.List1->setAccessibleName(FromAnsi(text));
}

void ViewerWindow::SetButtonCaption(std::string_view text) {
  Open().Command3D1->setText(FromAnsi(text));
}

void ViewerWindow::AddLine(std::string_view line) { Open().lines->Append(line); }

void ViewerWindow::EmptyList() { Open().lines->Clear(); }

void ViewerWindow::Show() {
  Form4& f = Open();
  f.lines->Commit();
  if (!f.window->isVisible()) {
    f.window->show();
    f.List1->setFocus();
  }
  f.window->raise();
  f.window->activateWindow();
}

}  // namespace nv
