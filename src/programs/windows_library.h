// Where the windows are a library of their own (on Linux), what nvtally finds in it: one
// function that runs the interactive start, as RunInteractive does. A batch run never loads it,
// so it maps no library of the toolkit.
#pragma once

#include "core/program.h"

extern "C" int nvtally_run_interactive(int argc, char** argv, nv::Program* program);

namespace nv {

inline constexpr char kWindowsLibraryEntry[] = "nvtally_run_interactive";
using WindowsLibraryEntry = decltype(&nvtally_run_interactive);

}  // namespace nv
