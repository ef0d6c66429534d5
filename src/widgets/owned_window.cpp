#include "widgets/owned_window.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace nv {

namespace {

// Lives as long as the owned window; watches the owner.
class FrontOnOwnerActivation : public QObject {
 public:
  FrontOnOwnerActivation(QWidget& window, QWidget& owner) : QObject(&window), window_(window) {
    owner.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* owner = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::WindowActivate && !owner->isEnabled() && window_.isVisible()) {
      // After the activation is through, or the window system would finish it on the owner.
      QMetaObject::invokeMethod(
          this,
          [this] {
            window_.raise();
            window_.activateWindow();
          },
          Qt::QueuedConnection);
    }
    return false;
  }

 private:
  QWidget& window_;
};

}  // namespace

void KeepAboveOwner(QWidget& window, QWidget& owner) {
  if (!owner.windowHandle()) return;
  window.winId();  // the native window, so that it can be told its owner before it is shown
  window.windowHandle()->setTransientParent(owner.windowHandle());
  new FrontOnOwnerActivation(window, owner);
}

}  // namespace nv
