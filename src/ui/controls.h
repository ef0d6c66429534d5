// Pieces that several windows share.
#pragma once

#include <QColor>
#include <QFont>

class QFrame;
class QWidget;

namespace nv {

inline const QColor kLightGrey(0xC0, 0xC0, 0xC0);

// A rule one pixel high in the window-text colour, along the top of `parent` from x 0 to
// `end_twips`, under the menu bar.
QFrame* MakeTopLine(QWidget* parent, int end_twips);

// The fixed-pitch font of the lists and panels that show report and log lines in columns.
QFont ReportFont();

// Fills the widget's background with `colour`.
void SetBackground(QWidget& widget, const QColor& colour);

}  // namespace nv
