// Start-up as the windows run it: the setup dialog while there is no configuration, the trim with
// its message, the main window centred and filled.
#pragma once

#include <optional>

#include "windows/main_window.h"

namespace nv {

// Nothing when the main window is ready to be shown; otherwise the run has ended with that exit
// status.
std::optional<int> RunWindowStartUp(MainWindow& form);

}  // namespace nv
