#include "widgets/access_keys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMenuBar>
#include <QShortcutEvent>

namespace nv {

namespace {

// Watches the button and the menu bar: whichever of the two Qt hands the shared key to, the
// button is pressed.
class ButtonFirst : public QObject {
 public:
  ButtonFirst(QAbstractButton& button, QMenuBar& menu_bar) : QObject(&button), button_(button) {
    button.installEventFilter(this);
    menu_bar.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Shortcut &&
        static_cast<QShortcutEvent*>(event)->key() == QKeySequence::mnemonic(button_.text())) {
      if (button_.isEnabled()) button_.animateClick();
      return true;
    }
    if (watched == &button_ && event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        button_.animateClick();
        return true;
      }
    }
    return false;
  }

 private:
  QAbstractButton& button_;
};

}  // namespace

void GiveAccessKeyTo(QAbstractButton& button, QMenuBar& menu_bar) {
  new ButtonFirst(button, menu_bar);
}

}  // namespace nv
