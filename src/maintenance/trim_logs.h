// The log trimmer: at most once a day, at an interactive start, cuts every activity log of the
// list and the server log down to the lines from the first line of the cutoff day on.
#pragma once

#include <functional>

#include "core/program.h"

namespace nv {

// The day of the last trim, in LogPath: one line, a day's key. The setup dialog's Save writes it
// too, so that a day on which the configuration was saved counts as trimmed.
inline constexpr char kLastTrimFileName[] = "NVTALLY.DAT";

// Trims the logs as start-up asks; `centre_main_window` places the main window before the
// trim starts. Shows its message through program.messages.
void TrimLogs(Program& program, const std::function<void()>& centre_main_window);

}  // namespace nv
