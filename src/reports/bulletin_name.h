// The name a bulletin shows for a caller record. The bulletins go to every caller and to the web;
// the SysOp's own views (the main window, the tally file, the viewers, the trends files) show
// every name as stored.
#pragma once

#include <string_view>

#include "core/tally.h"

namespace nv {

inline constexpr char kNameWithheld[] = "NAME WITHHELD";

// "NAME WITHHELD" for a record that only failed password checks made: its name is what was typed
// at the name prompt, often the password. Any other record's name as stored.
std::string_view BulletinName(const CallerRecord& record);

}  // namespace nv
