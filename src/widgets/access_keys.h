// Keys that press buttons where Qt alone would not.
#pragma once

class QAbstractButton;

namespace nv {

// Enter on the focused button presses it, as Space does. A button that is not a dialog's
// default (so that Enter in a box presses nothing) would otherwise ignore it.
void PressOnEnter(QAbstractButton& button);

}  // namespace nv
