#include "widgets/value_box.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace nv {

namespace {

class FromFirstCharacter : public QObject {
 public:
  explicit FromFirstCharacter(QLineEdit& box) : QObject(&box), box_(box) {
    box.installEventFilter(this);
    QObject::connect(&box, &QLineEdit::textChanged, this, [this](const QString& text) {
      box_.setToolTip(text);
      if (!BeingEdited()) box_.setCursorPosition(0);
    });
    box.setToolTip(box.text());
    box.setCursorPosition(0);
  }

  // A context menu or another window takes the focus in the middle of an edit: the caret stays.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::FocusOut) return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
      box_.setCursorPosition(0);
    }
    return false;
  }

 private:
  // The box has its window's focus, whether or not that window is active now.
  bool BeingEdited() const { return box_.window()->focusWidget() == &box_; }

  QLineEdit& box_;
};

}  // namespace

void ShowFromFirstCharacter(QLineEdit& box) { new FromFirstCharacter(box); }

}  // namespace nv
