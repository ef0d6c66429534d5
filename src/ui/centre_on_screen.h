// Where a window is placed when it is created, before it is shown.
#pragma once

class QWidget;

namespace nv {

// Centres the window's outer frame on its screen, `offset_twips` higher than the middle by half:
// top = (screen height - offset) / 2 - window height / 2, left = (screen width - width) / 2.
void CentreOnScreen(QWidget& window, int offset_twips);

}  // namespace nv
