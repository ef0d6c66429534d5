// Runs a check without the rights of root, where the host honours a file's permissions. POSIX
// only; a test that includes this includes <sys/wait.h> itself, which keeps it off Windows.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace nvtest {

// Runs `check` in a child process as nobody (when run as root); the child's failures are the
// test's.
inline void AsAnotherUser(const std::function<void()>& check) {
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    check();
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace nvtest
