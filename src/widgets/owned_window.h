// A window the program opens over another one, its owner (the main window), which it keeps
// disabled meanwhile.
#pragma once

class QWidget;

namespace nv {

// The window system learns `owner` as the window's owner, so the window stands above it and goes
// and comes with it; and when the disabled owner is activated anyway (a click on the greyed
// window, its task bar button) the window comes to the front with the keys, instead of hiding
// behind a window that takes no input. Qt's parenthood is left as it is, so that whoever holds the
// window keeps deciding when it goes. An owner that has never been shown owns nothing.
void KeepAboveOwner(QWidget& window, QWidget& owner);

}  // namespace nv
