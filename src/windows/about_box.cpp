#include "windows/about_box.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTextEdit>

#include "widgets/ansi_text.h"
#include "widgets/centre_on_screen.h"
#include "widgets/controls.h"
#include "widgets/owned_window.h"
#include "widgets/program_icon.h"
#include "widgets/shipped_font.h"
#include "widgets/twips.h"

#ifndef NVTALLY_VERSION
#define NVTALLY_VERSION ""
#endif

namespace nv {

namespace {

// A panel that reports a click; Qt gives a label no click of its own.
class ClickPanel : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> on_click;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    QLabel::mousePressEvent(event);
    if (on_click) on_click();
  }
};

constexpr char kTitle[] = "About NVTally And Varnoth Software";
constexpr int kWidth = 4455;
constexpr int kHeight = 2910;
constexpr int kCentreOffset = 50;
constexpr char kNotice[] = "Copyright (C) Varnoth Software";
constexpr char kContact[] = "Nodevisitortally For Wildcat Net Server\nVersion " NVTALLY_VERSION
                            "\nThe manual: Help > Contents";

// Liberation Serif is shipped: it has Times New Roman's metrics, for which the box is laid out,
// and a machine with only its default fonts would substitute a wider face that clips the text.
QFont Serif(double points) {
  QFont font(ShippedFontFamily(QStringLiteral(":/fonts/LiberationSerif-Bold.ttf"),
                               QStringLiteral("Times New Roman")));
  font.setStyleHint(QFont::Serif);
  font.setPointSizeF(points);
  font.setBold(true);
  return font;
}

ClickPanel* MakePanel(QWidget* parent, QRect place, const char* name) {
  auto* panel = new ClickPanel(parent);
  panel->setObjectName(QLatin1String(name));
  panel->setGeometry(place);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setAlignment(Qt::AlignCenter);
  SetBackground(*panel, kLightGrey);
  return panel;
}

// Disabled, so that it takes no focus and no input, yet black on grey like the rest of the box.
QTextEdit* MakeText(QWidget* parent, QRect place, const char* text, double points, const char* name,
                    const char* object_name) {
  auto* box = new QTextEdit(parent);
  box->setObjectName(QLatin1String(object_name));
  box->setGeometry(place);
  box->setFrameStyle(QFrame::NoFrame);
  box->setFont(Serif(points));
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
  // A text box of the box's design has a margin of a pixel; Qt's default of four would push the
  // contact details' third line out of its box.
  box->document()->setDocumentMargin(1);
  box->setPlainText(FromAnsi(text));
  QPalette palette = box->palette();
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Base, kLightGrey);
    palette.setColor(group, QPalette::Text, Qt::black);
  }
  box->setPalette(palette);
  box->setEnabled(false);
  box->setAccessibleName(FromAnsi(name));
  box->setAccessibleDescription(box->toPlainText());
  return box;
}

}  // namespace

AboutBox::AboutBox(QWidget& owner, std::function<void()> dismissed)
    : dismissed_(std::move(dismissed)) {
  Build();
  KeepAboveOwner(*this, owner);
  CentreOnScreen(*this, kCentreOffset);
}

void AboutBox::Build() {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setWindowTitle(FromAnsi(kTitle));
  SetProgramIcon(*this);
  setAccessibleName(FromAnsi(kTitle));
  setAccessibleDescription(QStringLiteral("Escape, Enter or Space closes it."));
  setFocusPolicy(Qt::StrongFocus);
  SetBackground(*this, kLightGrey);
  resize(Pixels(kWidth), Pixels(kHeight));

  // Made from back to front: a later sibling is drawn over an earlier one.
  ClickPanel* back = MakePanel(this, TwipsRect(0, 0, 4455, 2895), "backPanel");
  MakeText(this, TwipsRect(360, 1080, 3735, 735), kContact, 9.75, "Contact details", "contactText");
  ClickPanel* name = MakePanel(this, TwipsRect(480, 360, 3615, 735), "namePanel");
  name->setText(FromAnsi("Varnoth Software"));
  name->setFont(Serif(21.75));
  QPalette red = name->palette();
  red.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
  name->setPalette(red);
  MakeText(this, TwipsRect(480, 2040, 3495, 255), kNotice, 9, "Copyright notice", "noticeText");
  back->on_click = [this] { close(); };
  name->on_click = [this] { close(); };
}

void AboutBox::closeEvent(QCloseEvent* event) {
  event->accept();
  if (dismissed_) dismissed_();
}

void AboutBox::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      close();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

}  // namespace nv
