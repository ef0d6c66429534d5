// Starting the batch interpreter and other programs, detached from this one. pipe2 is the one
// call here beyond older POSIX systems (Linux and the BSDs have it).
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "platform/command_interpreter.h"
#include "platform/host.h"
#include "platform/host_errors_posix.h"

namespace host {

namespace {

std::string& BatchInterpreter() {
  static std::string program;
  return program;
}

// Starts the interpreter on the batch file, its standard output on `out` unless that is -1, and
// waits for the interpreter itself, which leaves as soon as it has handed the command on.
IoError SpawnInterpreter(std::string_view path, int out) {
  // A forked copy of this many-threaded process could hang on a lock another thread held; a
  // program of its own, spawned, starts clean. In a session of its own it outlives the windows.
  std::string native = NativePath(path);
  std::string interpreter =
      BatchInterpreter().empty()
          ? NativePath(JoinPath(ExecutableDirectory(), kCommandInterpreterName))
          : BatchInterpreter();
  char* argv[] = {interpreter.data(), native.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (out != -1) posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t child = -1;
  const int err = posix_spawn(&child, interpreter.c_str(), &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return FromErrno(err);
  int status = 0;
  waitpid(child, &status, 0);
  return IoError::None;
}

}  // namespace

IoError StartBatchFile(std::string_view path) { return SpawnInterpreter(path, -1); }

IoError StartProgram(std::string_view path, const std::vector<std::string>& arguments) {
  const std::string native = NativePath(path);
  if (native.empty() || native.find('\0') != std::string::npos) return IoError::BadFileName;
  // Everything the child needs is made before the fork: after it, only exec and _exit.
  std::vector<std::string> strings{native};
  strings.insert(strings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  // The grandchild reports a failed exec through the pipe; a successful exec closes it empty.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return IoError::Other;
  const pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return IoError::Other;
  }
  if (child == 0) {
    // Two forks, so the program is nobody's child to wait for and leaves no zombie behind.
    if (fork() == 0) {
      setsid();
      execv(argv[0], argv.data());
      const int err = errno;
      (void)!write(report[1], &err, sizeof err);
    }
    _exit(0);
  }
  close(report[1]);
  int status = 0;
  waitpid(child, &status, 0);
  int err = 0;
  ssize_t got;
  do {
    got = read(report[0], &err, sizeof err);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof err)) return OpenFailure(native, err);
  return IoError::None;
}

// The interpreter here reads the program's bytes as they are.
bool BatchFileText(std::string_view line, std::string& text) {
  text = std::string(line);
  return true;
}

IoError StartBatchFileAndWait(std::string_view path, std::chrono::milliseconds longest) {
  const auto deadline = std::chrono::steady_clock::now() + longest;
  // The command's standard output is the one end of a pipe that nothing else holds: it is at its
  // end when every process of the command has gone, however the interpreter hands it on.
  int ended[2];
  if (pipe2(ended, O_CLOEXEC) != 0) return IoError::Other;
  const IoError err = SpawnInterpreter(path, ended[1]);
  close(ended[1]);
  while (err == IoError::None) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd end{ended[0], POLLIN, 0};
    const int ready = poll(&end, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char ignored[256];
    const ssize_t got = read(ended[0], ignored, sizeof ignored);
    if (got == 0 || (got < 0 && errno != EINTR)) break;
  }
  close(ended[0]);
  return err;
}

void SetBatchInterpreter(std::string_view program) { BatchInterpreter() = program; }

}  // namespace host
