// Second processes for the Windows tests, built from host_probe_win32.cpp beside the runner.
#pragma once

#include <windows.h>

#include <string>

namespace nvtest {

// The probe program beside the test runner.
std::string Probe();

// A child process with pipes on its standard input and output; waited for when it goes.
struct Child {
  explicit Child(std::string command_line, const std::string& program = Probe());
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  std::string ReadAll();  // its output, to its end
  char ReadChar();        // one character of its output; 0 at its end
  void Release();         // ends its input
  // Lets the child run on past this object with its input open: whoever takes `input` closes it
  // to end the child, and waits for it by its process id.
  void Detach(DWORD& id, HANDLE& input);

  PROCESS_INFORMATION process{};
  HANDLE to_child = nullptr;
  HANDLE from_child = nullptr;
};

// Another process holding a file open, and with `lock` an exclusive lock over the whole of it,
// as the BBS does while it writes a log, until this goes.
struct HeldElsewhere {
  HeldElsewhere(const std::string& path, bool lock);
  Child child;
  bool held = false;
};

}  // namespace nvtest
