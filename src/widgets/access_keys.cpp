/*
 * Turns Return or keypad Enter on a button into an animated click, through an event filter.
 */
#include "widgets/access_keys.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace nv {

namespace {

class EnterPresses : public QObject {
 public:
  explicit EnterPresses(QAbstractButton& button) : QObject(&button), button_(button) {
    button.installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    button_.animateClick();
    // Consumed here, so the key goes no further to the button or its parents.
    return true;
  }

 private:
  QAbstractButton& button_;
};

}  // namespace

// The button is the filter's parent and deletes it.
void PressOnEnter(QAbstractButton& button) { new EnterPresses(button); }

}  // namespace nv
