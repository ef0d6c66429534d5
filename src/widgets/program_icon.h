// The program's own icon (drawn in src/widgets/resources/icons/nvtally.svg), for every window.
#pragma once

#include <QIcon>

class QWidget;

namespace nv {

// Every size it is drawn in, 16 to 256 pixels.
QIcon ProgramIcon();

// The icon in the window's title bar and on the task bar.
void SetProgramIcon(QWidget& window);

}  // namespace nv
