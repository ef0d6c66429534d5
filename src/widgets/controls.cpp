/*
 * Draws with palette colours alone: the rule is a frame filled with its own text colour.
 */
#include "widgets/controls.h"

#include <QFrame>

#include "widgets/twips.h"

namespace nv {

QFrame* MakeTopLine(QWidget* parent, int end_twips) {
  auto* line = new QFrame(parent);
  // The extra pixel takes in the end point, so x runs from 0 to Pixels(end_twips).
  line->setGeometry(0, 0, Pixels(end_twips) + 1, 1);
  SetBackground(*line, line->palette().color(QPalette::WindowText));
  return line;
}

void SetBackground(QWidget& widget, const QColor& colour) {
  widget.setAutoFillBackground(true);
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Window, colour);
  widget.setPalette(palette);
}

}  // namespace nv
