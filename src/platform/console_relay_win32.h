// What the tests see of the console relay of the Win32 host (host_console_win32.cpp).
#pragma once

#include <cstdio>

namespace host {

// The console handle that the relay of `stream` (stdout or stderr) writes through, or null while
// that stream is not relayed.
void* ConsoleRelayHandle(std::FILE* stream);

// Ends every relay as the program's exit does: all that was written is on the console when it
// returns, and the streams write to their consoles directly again.
void EndConsoleRelays();

}  // namespace host
