// The help file's bytes, read whole: the viewer reads it to show it, the setup dialog's Save to
// copy the bundled one into the log directory.
#pragma once

#include <string>
#include <string_view>

#include "platform/host.h"

namespace nv {

host::IoError ReadHelpFile(std::string_view path, std::string& bytes);

}  // namespace nv
