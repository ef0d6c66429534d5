/*
 * Small helpers that give windows a shared look: a top rule, a fixed-pitch font and a background
 * fill.
 */
#include "ui/controls.h"

#include <QFontDatabase>
#include <QFrame>

#include "ui/twips.h"

namespace nv {

QFrame* MakeTopLine(QWidget* parent, int end_twips) {
  auto* line = new QFrame(parent);
  // One pixel more, so that the end position itself is covered.
  line->setGeometry(0, 0, Pixels(end_twips) + 1, 1);
  SetBackground(*line, line->palette().color(QPalette::WindowText));
  return line;
}

QFont ReportFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(9);
  return font;
}

void SetBackground(QWidget& widget, const QColor& colour) {
  // Without this, Qt need not paint a child widget's own Window colour.
  widget.setAutoFillBackground(true);
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Window, colour);
  widget.setPalette(palette);
}

}  // namespace nv
