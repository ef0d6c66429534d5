// The interactive run: the SysOp's windows.
#pragma once

#include "core/program.h"

namespace nv {

// Runs start-up with the windows and then the event loop; the result is the exit status.
int RunInteractive(int argc, char** argv, Program& program);

}  // namespace nv
