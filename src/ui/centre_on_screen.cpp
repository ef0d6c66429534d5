#include "ui/centre_on_screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "ui/twips.h"

namespace nv {

void CentreOnScreen(QWidget& window, int offset_twips) {
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  const QSize outer = window.frameGeometry().size();
  // Worked in twips, as the placement was designed, and only then turned into pixels.
  const int top =
      (area.height() * kTwipsPerPixel - offset_twips) / 2 - outer.height() * kTwipsPerPixel / 2;
  const int left = area.width() * kTwipsPerPixel / 2 - outer.width() * kTwipsPerPixel / 2;
  window.move(area.x() + Pixels(left), area.y() + Pixels(top));
}

}  // namespace nv
