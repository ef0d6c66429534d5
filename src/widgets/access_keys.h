// Access keys (Alt + the underlined letter) where Qt alone would leave them ambiguous.
#pragma once

class QAbstractButton;
class QMenuBar;

namespace nv {

// Alt + the button's access key presses the button even though an item of `menu_bar` shows the
// same letter: Qt would call the key ambiguous, and the first press would only move the focus.
// The menu bar stays reachable by Alt alone and by the mouse. Enter on the focused button presses
// it too, as Space does.
void GiveAccessKeyTo(QAbstractButton& button, QMenuBar& menu_bar);

}  // namespace nv
