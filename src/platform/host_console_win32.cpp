// The console a message reaches: the parent's, and the relay that shows it in the ANSI code page.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/console_relay_win32.h"
#include "platform/host_errors_win32.h"

namespace host {

namespace {

// The stream on the console. The C runtime opens CONOUT$ for writing only, and a console handle
// without read access has no console mode to ask, so the relay would take the console for a file
// and pass the bytes on as they are: the descriptor gets a handle that may do both.
void OpenConsoleStream(FILE* stream) {
  if (std::freopen("CONOUT$", "w", stream) == nullptr) return;
  const HANDLE console =
      CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) return;
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(console), _O_WRONLY | _O_TEXT);
  if (fd < 0) {
    CloseHandle(console);
    return;
  }
  _dup2(fd, _fileno(stream));
  _close(fd);
}

}  // namespace

void UseParentConsole() {
  // A handle the parent passed on (a redirection to a file or a pipe) is a real file; without
  // one a program of the GUI subsystem has none.
  const auto passed_on = [](DWORD which) {
    const HANDLE h = GetStdHandle(which);
    return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
  };
  const bool out = passed_on(STD_OUTPUT_HANDLE);
  const bool err = passed_on(STD_ERROR_HANDLE);
  if ((out && err) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!out) OpenConsoleStream(stdout);
  if (!err) OpenConsoleStream(stderr);
}

namespace {

// Messages are the program's text in the ANSI code page; a console shows bytes in its own (OEM)
// one, so "Café" read "CafΘ" in cmd. What the C runtime writes to a console stream goes through
// a pipe to a thread that hands it to the console as UTF-16, which the console shows right
// whatever its code page.
struct ConsoleRelay {
  FILE* stream = nullptr;
  HANDLE console = INVALID_HANDLE_VALUE;
  HANDLE pipe = INVALID_HANDLE_VALUE;  // the reading end
  HANDLE thread = nullptr;
  int console_fd = -1;  // the stream's own console descriptor, put back at the end
};
ConsoleRelay relays[2];

DWORD WINAPI RelayToConsole(void* context) {
  ConsoleRelay& relay = *static_cast<ConsoleRelay*>(context);
  std::string pending;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(relay.pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    pending.append(buffer, got);
    // A double-byte code page's lead byte waits for its second byte.
    size_t whole = 0;
    while (whole < pending.size()) {
      const size_t step = IsDBCSLeadByte(static_cast<BYTE>(pending[whole])) ? 2 : 1;
      if (whole + step > pending.size()) break;
      whole += step;
    }
    if (whole == 0) continue;
    const int size = static_cast<int>(whole);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    const int wide_size = MultiByteToWideChar(CP_ACP, 0, pending.data(), size, wide.data(), size);
    for (int done = 0; done < wide_size;) {
      DWORD written = 0;
      if (!WriteConsoleW(relay.console, wide.data() + done, static_cast<DWORD>(wide_size - done),
                         &written, nullptr) ||
          written == 0) {
        break;
      }
      done += static_cast<int>(written);
    }
    pending.erase(0, whole);
  }
  return 0;
}

void RelayWhenConsole(ConsoleRelay& relay, FILE* stream) {
  const int fd = _fileno(stream);
  if (fd < 0) return;
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode = 0;
  if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) {
    // A file or a pipe gets the bytes as written, without a CR before each LF: the same as on
    // Linux.
    _setmode(fd, _O_BINARY);
    return;
  }
  // The relay writes through a handle of its own: turning the descriptor to the pipe closes the
  // stream's, and its value may then name any handle opened later, or none.
  HANDLE console = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &console, 0, FALSE,
                       DUPLICATE_SAME_ACCESS)) {
    return;
  }
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, nullptr, 0)) {
    CloseHandle(console);
    return;
  }
  const int pipe_fd = _open_osfhandle(reinterpret_cast<intptr_t>(write_end), _O_WRONLY | _O_TEXT);
  if (pipe_fd < 0) {
    CloseHandle(read_end);
    CloseHandle(write_end);
    CloseHandle(console);
    return;
  }
  relay.stream = stream;
  relay.console = console;
  relay.pipe = read_end;
  relay.console_fd = _dup(fd);
  relay.thread =
      relay.console_fd < 0 ? nullptr : CreateThread(nullptr, 0, RelayToConsole, &relay, 0, nullptr);
  std::fflush(stream);
  if (relay.thread == nullptr || _dup2(pipe_fd, fd) != 0) {
    // Nothing is relayed: the stream writes to its console as before. Closing the pipe's only
    // writing end ends the thread.
    _close(pipe_fd);
    if (relay.thread != nullptr) {
      WaitForSingleObject(relay.thread, INFINITE);
      CloseHandle(relay.thread);
    }
    if (relay.console_fd >= 0) _close(relay.console_fd);
    CloseHandle(read_end);
    CloseHandle(console);
    relay = ConsoleRelay{};
    return;
  }
  _close(pipe_fd);
}

}  // namespace

// At the exit: the stream gets its console back (so a line written later still shows), which
// closes the pipe's writing end; the thread then shows the rest of what was written and ends, and
// only after it the handles it wrote through are closed.
void EndConsoleRelays() {
  for (ConsoleRelay& relay : relays) {
    if (relay.thread == nullptr) continue;
    std::fflush(relay.stream);
    // Were the descriptor not turned back, the pipe would stay open and the thread never end.
    if (_dup2(relay.console_fd, _fileno(relay.stream)) == 0) {
      WaitForSingleObject(relay.thread, INFINITE);
      CloseHandle(relay.thread);
      CloseHandle(relay.pipe);
      CloseHandle(relay.console);
    }
    _close(relay.console_fd);
    relay = ConsoleRelay{};
  }
}

void* ConsoleRelayHandle(std::FILE* stream) {
  for (const ConsoleRelay& relay : relays) {
    if (relay.thread != nullptr && relay.stream == stream) return relay.console;
  }
  return nullptr;
}

void PrepareStandardStreams() {
  RelayWhenConsole(relays[0], stdout);
  RelayWhenConsole(relays[1], stderr);
  if (relays[0].thread != nullptr || relays[1].thread != nullptr) std::atexit(EndConsoleRelays);
}

bool StandardErrorIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace host
