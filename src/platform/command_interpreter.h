// The command interpreter of a host that has none able to run CHECK.BAT: it understands the one
// command the program writes there, a bare listing of a directory into a file:
//   DIR /B <directory>\<pattern> > <file>
// either path in double quotes or not. The listing holds the names of the files that match the
// pattern without regard to case, in name order, one per line, each ended by CR LF.
#pragma once

#include <string>
#include <string_view>

namespace host {

// The program that runs it, beside nvtally (programs/nvtally_cmd.cpp).
inline constexpr char kCommandInterpreterName[] = "nvtally-cmd";

// Runs the batch file at the native path; 0 when its command ran.
int RunBatchFile(const std::string& native_path);

}  // namespace host
