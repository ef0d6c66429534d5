// Stand-ins for the program's batch interpreter in the tests of a listing that is slow or never
// ends. Each behaves as the real one does, handing the command to a process of its own and
// leaving at once, so only the command's own time is waited for.
#pragma once

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/host.h"
#include "support/temp_dir.h"

namespace nvtest {

// Names the interpreter at `path` for the batch starts of this test; the host's is back when it
// goes out of scope. Its command is a shell's, with the batch file's path in $1.
struct BatchInterpreter {
  BatchInterpreter(const std::string& path, const std::string& command) {
    WriteFile(path, "#!/bin/sh\n( " + command + " ) &\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    host::SetBatchInterpreter(path);
  }
  ~BatchInterpreter() { host::SetBatchInterpreter(""); }
  BatchInterpreter(const BatchInterpreter&) = delete;
  BatchInterpreter& operator=(const BatchInterpreter&) = delete;
};

// A command that never ends: it writes its process id to `pid_file` and sleeps, with standard
// error closed so that it holds nothing of the test's open.
inline std::string HangingCommand(const std::string& pid_file) {
  return "exec 2>/dev/null; sh -c 'echo $$ > \"$0\"; exec sleep 60' \"" + pid_file + "\"";
}

// Ends the hanging command by the id it wrote; whether it was still running.
inline bool EndHangingCommand(const std::string& pid_file) {
  int pid = 0;
  std::ifstream(pid_file) >> pid;
  return pid > 0 && kill(pid, SIGKILL) == 0;
}

}  // namespace nvtest
