#include "widgets/centre_on_screen.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include "widgets/twips.h"

namespace nv {

namespace {

const QString kFirstShowName = QStringLiteral("nvtally first-show centring");

QMargins FrameOf(const QWidget& window) {
  const QRect outer = window.frameGeometry(), inner = window.geometry();
  return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                  outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

// The frame the window manager will most likely give: none to a window without a border, else
// the one it gave a window of the program that is up now, else a title bar as the style draws
// one.
QMargins LikelyFrame(const QWidget& window) {
  if (window.windowFlags() & Qt::FramelessWindowHint) return {};
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other != &window && other->isVisible() && !FrameOf(*other).isNull()) return FrameOf(*other);
  }
  const int border = window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
  const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
  return QMargins(border, title + border, border, border);
}

void Place(QWidget& window, int offset_twips, const QMargins& frame) {
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  const QSize outer = window.size().grownBy(frame);
  // Worked in twips, as the placement was designed, and only then turned into pixels.
  const int top =
      (area.height() * kTwipsPerPixel - offset_twips) / 2 - outer.height() * kTwipsPerPixel / 2;
  const int left = area.width() * kTwipsPerPixel / 2 - outer.width() * kTwipsPerPixel / 2;
  window.move(area.x() + Pixels(left), area.y() + Pixels(top));  // moves the outer frame
}

// Waits for the window's first exposure, when its frame is known, and places it once more.
class FirstShowCentring : public QObject {
  Q_OBJECT

 public:
  FirstShowCentring(QWidget& window, int offset_twips)
      : QObject(&window), window_(window), offset_twips_(offset_twips) {
    setObjectName(kFirstShowName);
    window.installEventFilter(this);
  }
  void SetOffset(int offset_twips) { offset_twips_ = offset_twips; }

  bool eventFilter(QObject* watched, QEvent* event) override {
    QWindow* handle = window_.windowHandle();
    if (watched == &window_ && event->type() == QEvent::Show && handle) {
      handle->installEventFilter(this);
    } else if (watched == handle && event->type() == QEvent::Expose && handle->isExposed()) {
      handle->removeEventFilter(this);
      window_.removeEventFilter(this);
      Place(window_, offset_twips_, FrameOf(window_));
      deleteLater();
    }
    return false;
  }

 private:
  QWidget& window_;
  int offset_twips_;
};

}  // namespace

void CentreOnScreen(QWidget& window, int offset_twips) {
  if (window.testAttribute(Qt::WA_WState_Created) && window.windowHandle() &&
      window.windowHandle()->isExposed()) {
    Place(window, offset_twips, FrameOf(window));
    return;
  }
  Place(window, offset_twips, LikelyFrame(window));
  auto* pending = window.findChild<FirstShowCentring*>(kFirstShowName, Qt::FindDirectChildrenOnly);
  if (pending) {
    pending->SetOffset(offset_twips);
  } else {
    new FirstShowCentring(window, offset_twips);
  }
}

}  // namespace nv

#include "centre_on_screen.moc"
