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
  // A box being destroyed loses its focus too, once it is a QLineEdit no longer: that one is
  // left alone.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::FocusOut) return false;
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box) return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
      box->setCursorPosition(0);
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
