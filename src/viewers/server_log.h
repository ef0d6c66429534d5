// The server-log viewer: today's entries of WILDCAT.LOG that name packing, the server, a run or a
// stop.
#pragma once

#include <string_view>

#include "core/work_files.h"  // kServerLogName

namespace nv {

struct LogsToRead;
struct Viewer;

// How many of the four tests a server-log line passes; the viewer lists it that many times.
int ServerLogTests(std::string_view line, std::string_view today_key);

// The View Server Log request. The server log is locked while it is read, and the lock the server
// holds for a moment while it writes is waited for up to logs.waits, as is a trim of the
// log. A log that cannot be opened, locked or read to its end, or that is held back as it is being
// rewritten, is named in one message, with the reason; the viewer is shown all the same, with what
// could be read.
void OpenServerLog(const LogsToRead& logs, Viewer& viewer);

}  // namespace nv
