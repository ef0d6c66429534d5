/*
 * Runs the probe program as a child with a pipe on each of its standard input and output. A test
 * reads what the child prints and ends its input when it should finish; the destructor then waits
 * for the exit. HeldElsewhere builds on this, taking a first character of 'y' as the sign that the
 * file is held.
 */
#include "support/child_process_win32.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/host.h"

namespace nvtest {

std::string Probe() {
  return host::JoinPath(host::ExecutableDirectory(), "nvtally_host_probe.exe");
}

Child::Child(std::string command_line, const std::string& program) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE child_in = nullptr, child_out = nullptr;
  CreatePipe(&child_in, &to_child, &inherit, 0);
  CreatePipe(&from_child, &child_out, &inherit, 0);
  // The child inherits every inheritable handle, so the parent's ends are taken out. A child
  // holding the write end of its own input would never see that input end.
  SetHandleInformation(to_child, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(from_child, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = child_in;
  startup.hStdOutput = child_out;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  const BOOL started = CreateProcessA(program.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                                      0, nullptr, nullptr, &startup, &process);
  EXPECT_TRUE(started) << program << ": error " << GetLastError();
  // With the parent's copy of the output's write end gone, ReadAll meets the end of the pipe once
  // the child exits.
  CloseHandle(child_in);
  CloseHandle(child_out);
}

Child::~Child() {
  Release();
  if (process.hProcess) {
    WaitForSingleObject(process.hProcess, 30000);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
  CloseHandle(from_child);
}

std::string Child::ReadAll() {
  std::string text;
  char buffer[256];
  DWORD n = 0;
  while (ReadFile(from_child, buffer, sizeof buffer, &n, nullptr) && n > 0) text.append(buffer, n);
  return text;
}

char Child::ReadChar() {
  char c = 0;
  DWORD n = 0;
  return ReadFile(from_child, &c, 1, &n, nullptr) && n == 1 ? c : 0;
}

void Child::Detach(DWORD& id, HANDLE& input) {
  id = process.dwProcessId;
  // Leaving to_child null and process empty makes the destructor neither end the input nor wait.
  input = std::exchange(to_child, nullptr);
  if (process.hProcess) {
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    process = {};
  }
}

void Child::Release() {
  if (to_child) CloseHandle(to_child);
  to_child = nullptr;
}

HeldElsewhere::HeldElsewhere(const std::string& path, bool lock)
    : child(std::string("nvtally_host_probe.exe ") + (lock ? "lock" : "open") + " \"" + path +
            "\"") {
  held = child.ReadChar() == 'y';
  EXPECT_TRUE(held) << path;
}

}  // namespace nvtest
