// The log trimmer: at most once a day, at an interactive start, cuts every activity log of the
// list and the server log down to the lines from the first line of the cutoff day on.
#pragma once

#include <functional>

#include "core/program.h"
#include "core/work_files.h"  // kLastTrimFileName, the day of the last trim

namespace nv {

// Trims the logs as start-up asks; `centre_main_window` places the main window before the
// trim starts. Shows its message through program.messages.
void TrimLogs(Program& program, const std::function<void()>& centre_main_window);

}  // namespace nv
