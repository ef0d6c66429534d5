// The records a failed password check makes. The scan takes whatever was typed at the name prompt
// as the name, and callers often type their password there.
#pragma once

#include "core/tally.h"

namespace nv {

// The calling-from text of a record that a failed password check found or appended, as the
// append stores it (upper-cased).
inline constexpr char kFailedCheckFrom[] = "USER VERIFICATION ERROR";

// A record that a failed password check appended: its name is what was typed, a password perhaps.
// A session of today under the same name counts into it later.
bool IsFailedCheck(const CallerRecord& record);

// A record that only failed checks made, with no session of today under its name: nothing says
// its name is anybody's.
bool OnlyFailedChecks(const CallerRecord& record);

}  // namespace nv
