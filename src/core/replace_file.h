// The program's own small files (settings, the day of the last trim, bulletins) are replaced
// whole: whoever reads one, and whatever kills the program, sees the old file or the new one.
#pragma once

#include <string>
#include <string_view>

#include "platform/host.h"

namespace nv {

// The temporary file beside `path` that a replacement is written to first.
std::string ReplacementPath(std::string_view path);

// Writes `bytes` to ReplacementPath(path), flushes it to the disk and puts it in the place of
// `path`, with the old file's permissions and group (a new file gets the usual ones). On failure
// `path` is as it was and the temporary file is gone.
host::IoError ReplaceFileWith(const std::string& path, std::string_view bytes);

}  // namespace nv
