#include "widgets/qt_messages.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>

#include "widgets/ansi_text.h"
#include "widgets/program_icon.h"

namespace nv {

namespace {

// A window manager draws the title in a bold face beside the window's icon and up to three
// buttons; Qt's own allowance for them is smaller, so a short message would cut the title.
constexpr int kTitleBarRoom = 144;

QMessageBox::Icon BoxIcon(Icon icon) {
  switch (icon) {
    case Icon::Information:
      return QMessageBox::Information;
    case Icon::Exclamation:
      return QMessageBox::Warning;
    case Icon::Question:
      return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

int TitleBarWidth(const QString& title) {
  QFont font = QApplication::font();
  font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(title) + kTitleBarRoom;
}

}  // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(const std::string& text, const std::string& title,
                                            Icon icon, Buttons buttons, QWidget* owner) {
  const bool yes_no = buttons != Buttons::Ok;
  auto box = std::make_unique<QMessageBox>(
      BoxIcon(icon), FromAnsi(title), FromAnsi(text),
      yes_no ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, owner);
  box->setTextFormat(Qt::PlainText);
  if (yes_no) box->setDefaultButton(buttons == Buttons::YesNo ? QMessageBox::Yes : QMessageBox::No);
  SetProgramIcon(*box);
  // The box sizes itself to its layout when shown, so the width goes in as a row of the layout.
  if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
    grid->addItem(new QSpacerItem(TitleBarWidth(box->windowTitle()), 0, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
  return box;
}

Answer QtMessages::Show(const std::string& text, const std::string& title, Icon icon,
                        Buttons buttons) {
  const std::unique_ptr<QMessageBox> box = MakeMessageBox(
      text, title, icon, buttons, owner ? owner.data() : QApplication::activeWindow());
  const int chosen = box->exec();
  if (buttons == Buttons::Ok) return Answer::Ok;
  return chosen == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void SetBoxOwner(Messages* messages, QWidget* owner) {
  if (auto* qt = dynamic_cast<QtMessages*>(messages)) qt->owner = owner;
}

}  // namespace nv
