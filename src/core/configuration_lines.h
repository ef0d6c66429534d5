// The one line that a run without windows writes on standard error when NVTALLY.INI is not
// usable: the directory it looked in, and how the SysOp sets it up.
#pragma once

#include <string>
#include <string_view>

#include "platform/host.h"

namespace nv {

// There is no NVTALLY.INI in `program_dir`.
std::string NoConfigurationLine(std::string_view program, std::string_view program_dir);

// NVTALLY.INI is there but cannot be read (`error`), or its log path is empty (`error` None).
std::string BadConfigurationLine(std::string_view program, std::string_view program_dir,
                                 host::IoError error);

}  // namespace nv
