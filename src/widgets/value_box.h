// A one-line box whose value is often longer than the box, such as a path.
#pragma once

class QLineEdit;

namespace nv {

// While the box is not being edited it shows its value from the first character (a path's
// drive and first directories tell more than its file name), and its tooltip holds the whole
// value. Qt would leave the view wherever the caret last was: at the end, after a load.
void ShowFromFirstCharacter(QLineEdit& box);

}  // namespace nv
