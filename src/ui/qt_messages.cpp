/*
 * Shows the program's messages as modal Qt boxes, turning ANSI text into Qt strings and the chosen
 * button into an Answer.
 */
#include "ui/qt_messages.h"

#include <QMessageBox>

#include "ui/ansi_text.h"

namespace nv {

namespace {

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

}  // namespace

Answer QtMessages::Show(const std::string& text, const std::string& title, Icon icon,
                        Buttons buttons) {
  const bool yes_no = buttons != Buttons::Ok;
  QMessageBox box(BoxIcon(icon), FromAnsi(title), FromAnsi(text),
                  yes_no ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, owner.data());
  // Keeps Qt from reading markup into a text that happens to contain tags.
  box.setTextFormat(Qt::PlainText);
  if (yes_no) box.setDefaultButton(buttons == Buttons::YesNo ? QMessageBox::Yes : QMessageBox::No);
  const int chosen = box.exec();
  if (!yes_no) return Answer::Ok;
  // Closing the box without a choice counts as No.
  return chosen == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void SetBoxOwner(Messages* messages, QWidget* owner) {
  // The cast gives null for a null pointer or another kind of Messages, and then nothing is set.
  if (auto* qt = dynamic_cast<QtMessages*>(messages)) qt->owner = owner;
}

}  // namespace nv
