// The console relay of the Win32 host: standard error on a console of the test's own, written in
// the ANSI code page, read back from the console's screen buffer as the characters it names,
// whatever the console's own code page. Wine makes a console only where it has a display.
#include "platform/console_relay_win32.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/host.h"
#include "support/child_process_win32.h"

namespace host {
namespace {

// The characters that `bytes` are in the ANSI code page.
std::wstring AnsiText(const std::string& bytes) {
  std::wstring wide(bytes.size(), L'\0');
  wide.resize(static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, bytes.data(),
                                                      static_cast<int>(bytes.size()), wide.data(),
                                                      static_cast<int>(wide.size()))));
  return wide;
}

// A console of its own for the test, with standard error on it as at a prompt; the runner's own
// standard error and console come back at the end.
class OwnConsole {
 public:
  OwnConsole() {
    saved_ = _dup(_fileno(stderr));
    FreeConsole();
    allocated_ = AllocConsole() != 0;
    if (!allocated_) return;
    screen_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    // A handle of its own on the descriptor, read and write as a console program inherits it.
    HANDLE own = nullptr;
    DuplicateHandle(GetCurrentProcess(), screen_, GetCurrentProcess(), &own, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(own), _O_WRONLY | _O_TEXT);
    std::fflush(stderr);
    _dup2(fd, _fileno(stderr));
    _close(fd);
  }
  ~OwnConsole() {
    if (screen_ != INVALID_HANDLE_VALUE) CloseHandle(screen_);
    std::fflush(stderr);
    if (saved_ >= 0) {
      _dup2(saved_, _fileno(stderr));
      _close(saved_);
    }
    if (allocated_) FreeConsole();
  }
  // Wine without a display hands out a console whose handles do nothing.
  bool Ready() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    return allocated_ && GetConsoleScreenBufferInfo(screen_, &info);
  }
  COORD Cursor() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(screen_, &info);
    return info.dwCursorPosition;
  }
  std::wstring Shown(COORD from, size_t length) const {
    std::wstring text(length, L'\0');
    DWORD got = 0;
    ReadConsoleOutputCharacterW(screen_, text.data(), static_cast<DWORD>(length), from, &got);
    text.resize(got);
    return text;
  }

 private:
  int saved_ = -1;
  bool allocated_ = false;
  HANDLE screen_ = INVALID_HANDLE_VALUE;
};

TEST(ConsoleRelay, WritesThroughAHandleOfItsOwnInEveryCodePage) {
  // "Œuvres Café" in Windows-1252: 437 lacks the "Œ", 850 has neither that nor the same "é".
  const std::string message = "\x8Cuvres Caf\xE9 (C:\\BBS\\LOGS)";
  OwnConsole console;
  if (!console.Ready())
    GTEST_SKIP() << "no console here (Wine without a display): " << GetLastError();
  for (const UINT code_page : {437u, 850u}) {
    SCOPED_TRACE(code_page);
    SetConsoleOutputCP(code_page);
    PrepareStandardStreams();
    // The stream's own handle is closed when its descriptor is turned to the pipe: the relay's
    // must be another, and open.
    const HANDLE relay = ConsoleRelayHandle(stderr);
    DWORD flags = 0, mode = 0;
    EXPECT_TRUE(relay != nullptr && GetHandleInformation(relay, &flags))
        << "error " << GetLastError();
    EXPECT_TRUE(relay != nullptr && GetConsoleMode(relay, &mode)) << "error " << GetLastError();
    const COORD start = console.Cursor();
    std::fputs((message + "\n").c_str(), stderr);
    EndConsoleRelays();
    EXPECT_EQ(ConsoleRelayHandle(stderr), nullptr);
    EXPECT_EQ(console.Shown(start, message.size()), AnsiText(message));
    // Once the relay has ended, the stream writes to its console directly again.
    std::fputs("after\n", stderr);
    std::fflush(stderr);
    EXPECT_EQ(console.Shown(COORD{0, static_cast<SHORT>(start.Y + 1)}, 5), L"after");
  }
}

// A windowed program started from cmd has no standard handles and takes its parent's console:
// the stream it opens there must be relayed as well.
TEST(ConsoleRelay, AProgramWithoutHandlesWritesOnItsParentsConsole) {
  OwnConsole console;
  if (!console.Ready())
    GTEST_SKIP() << "no console here (Wine without a display): " << GetLastError();
  SetConsoleOutputCP(437);
  const COORD start = console.Cursor();
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;  // and every one of them null
  PROCESS_INFORMATION process{};
  const std::string probe = nvtest::Probe();
  std::string line = "\"" + probe + "\" console";
  ASSERT_TRUE(CreateProcessA(probe.c_str(), line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS,
                             nullptr, nullptr, &startup, &process))
      << "error " << GetLastError();
  EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // Wine's C runtime reopens no stream that started without a handle; Windows' does.
  if (status == 2) GTEST_SKIP() << "the C runtime opened no stream on the console";
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(console.Shown(start, 11), AnsiText("\x8Cuvres Caf\xE9"));
}

}  // namespace
}  // namespace host
