// How a failure is told on standard error: the file it concerns, quoted so that any byte of its
// name shows, and the reason in words.
#pragma once

#include <string>
#include <string_view>

#include "platform/host.h"

namespace nv {

// The reason a file operation failed, in a few words ("disk full", "permission denied").
const char* ReasonText(host::IoError error);

// A name or a setting between double quotes, each control byte (and a quote inside) written as
// \xNN, so that a name with ESC or CR in it cannot redraw the SysOp's terminal or hide itself.
std::string Quoted(std::string_view text);

// The host's form of a program path, quoted.
std::string QuotedPath(std::string_view path);

}  // namespace nv
