// Pieces that several windows share.
#pragma once

#include <QColor>

class QFrame;
class QWidget;

namespace nv {

inline const QColor kLightGrey(0xC0, 0xC0, 0xC0);

// A rule one pixel high in the window-text colour, along the top of `parent` from x 0 to
// `end_twips`, under the menu bar.
QFrame* MakeTopLine(QWidget* parent, int end_twips);

// Fills the widget's background with `colour`.
void SetBackground(QWidget& widget, const QColor& colour);

}  // namespace nv
