// Where a window is placed when it is created, before it is shown.
#pragma once

class QWidget;

namespace nv {

// Centres the window's outer frame on its screen, `offset_twips` higher than the middle by half:
// top = (screen height - offset) / 2 - outer height / 2, left = (screen width - outer width) / 2.
// Before its first showing a window's frame is not known (X11 learns it from the window manager
// once the window is up), so it is placed by the frame of a window of the program already on the
// screen, or failing that by the style's title bar, and placed again by its real frame as soon
// as it is first shown.
void CentreOnScreen(QWidget& window, int offset_twips);

}  // namespace nv
