// Private to the POSIX host's files: errno read as the program's failures, and a file's
// descriptor.
#pragma once

#include <string>

#include "platform/host.h"

namespace host {

IoError FromErrno(int err);

// A missing directory on the way is "path not found", a missing last name "file not found".
IoError OpenFailure(const std::string& native, int err);

inline int Fd(const File& file) { return static_cast<int>(file.handle); }

}  // namespace host
