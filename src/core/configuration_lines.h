// The one line that a run without windows writes on standard error when NVTALLY.INI is not
// usable: the directory it looked in, and how the SysOp sets it up.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "platform/host.h"

namespace nv {

// There is no NVTALLY.INI in `program_dir`.
std::string NoConfigurationLine(std::string_view program, std::string_view program_dir);

// NVTALLY.INI is there but cannot be read (`error`), or its log path is empty (`error` None).
std::string BadConfigurationLine(std::string_view program, std::string_view program_dir,
                                 host::IoError error);

// NVTALLY.INI of `program_dir` as a run without windows reads it into `settings`, the log path
// without the blanks around it: nothing when it is usable, otherwise the line that says why not.
std::optional<std::string> LoadUsableSettings(std::string_view program,
                                              const std::string& program_dir, Settings& settings);

}  // namespace nv
