// The batch run, "nvtally OUTPUT": start-up without windows, then the bulletins.
#pragma once

#include "core/program.h"

namespace nv {

// Runs start-up in batch mode with messages on standard error; the result is the exit status.
int RunBatch(Program& program);

}  // namespace nv
