// A job run in a child process that kills itself at its nth call that changes a file, to show
// what a kill at that moment leaves behind. POSIX only.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "support/fault_seam.h"

namespace nvtest {

// The calls that change a file still to go before the process kills itself.
inline long g_calls_left = 0;
inline host::IoError KillAtCall(host::FileCall) {
  if (--g_calls_left == 0) raise(SIGKILL);
  return host::IoError::None;
}

// Runs `job` in a child that kills itself at its `call`th call that changes a file (never when
// `call` is 0). True when the child was killed.
inline bool RunKilledAt(long call, const std::function<void()>& job) {
  const pid_t child = fork();
  if (child == 0) {
    g_calls_left = call;
    const ScopedFaultSeam faults(KillAtCall);
    job();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status);
}

}  // namespace nvtest
