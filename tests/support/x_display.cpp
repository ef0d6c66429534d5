/*
 * Starts a private Xvfb server and an openbox window manager on it, so that window tests run on a
 * real X display. The constructor returns once both are at work, or leaves `name` empty and the
 * reason in `missing`. RunOn runs shell commands against that display, and the constructor itself
 * uses it to ask whether the window manager is up.
 */
#include "support/x_display.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace nvtest {

namespace {

constexpr auto kStartWait = std::chrono::seconds(10);

// Returns the child's process id, or -1 when the fork fails, which Stop passes over. A program
// that cannot be run shows only as a child that exits with 127.
pid_t Spawn(const char* const argv[], const std::string& display) {
  const pid_t child = fork();
  if (child != 0) return child;
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  // The window manager's chatter is no part of a test's output.
  if (FILE* null = std::fopen("/dev/null", "w")) {
    dup2(fileno(null), STDOUT_FILENO);
    dup2(fileno(null), STDERR_FILENO);
  }
  execvp(argv[0], const_cast<char* const*>(argv));
  _exit(127);
}

void Stop(pid_t& child) {
  if (child <= 0) return;
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  child = -1;
}

// The server writes its display number to the descriptor it is given once it takes clients.
std::string StartServer(pid_t& server) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  const std::string fd = std::to_string(fds[1]);
  const std::string size =
      std::to_string(XDisplay::kWidth) + "x" + std::to_string(XDisplay::kHeight) + "x24";
  const char* const argv[] = {"Xvfb",       "-displayfd", fd.c_str(), "-screen", "0",
                              size.c_str(), "-nolisten",  "tcp",      nullptr};
  server = Spawn(argv, "");
  // The child now holds the only write end, so if Xvfb is not installed or dies, the read below
  // returns 0 and the wait ends early.
  close(fds[1]);
  std::string number;
  pollfd ready{fds[0], POLLIN, 0};
  const auto until = std::chrono::steady_clock::now() + kStartWait;
  // Polling in steps of 100 ms lets the deadline be checked even while the server stays silent.
  while (std::chrono::steady_clock::now() < until && poll(&ready, 1, 100) >= 0) {
    char c;
    if (!(ready.revents & (POLLIN | POLLHUP))) continue;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  // A server that writes "99" and a newline gives ":99".
  return number.empty() ? "" : ":" + number;
}

}  // namespace

std::string RunOn(const XDisplay& display, const std::string& command) {
  const std::string line = "DISPLAY=" + display.name + " " + command + " 2>/dev/null";
  FILE* pipe = popen(line.c_str(), "r");
  if (!pipe) return "";
  std::string out;
  char buffer[256];
  while (const size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  pclose(pipe);
  return out;
}

XDisplay::XDisplay() {
  const std::string started = StartServer(server_);
  if (started.empty()) {
    missing = "no X server: Xvfb could not be started";
    return;
  }
  name = started;
  const char* const argv[] = {"openbox", nullptr};
  window_manager_ = Spawn(argv, name);
  // The window manager is at work once it has announced itself on the root window.
  const auto until = std::chrono::steady_clock::now() + kStartWait;
  while (std::chrono::steady_clock::now() < until) {
    // xprop prints "window id" only when the property is set.
    if (RunOn(*this, "xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos)
      return;
    // This call has already reaped the child, so the id is dropped; Stop must not signal a number
    // the system may have given to another process.
    if (waitpid(window_manager_, nullptr, WNOHANG) == window_manager_) {
      window_manager_ = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  missing = "no window manager: openbox (and xprop) could not be started on " + name;
  name.clear();
}

XDisplay::~XDisplay() {
  // The window manager is a client of the server, so it goes first.
  Stop(window_manager_);
  Stop(server_);
}

}  // namespace nvtest
