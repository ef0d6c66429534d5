// Change notices by inotify, and the stop requests by signals: a handler writes a byte to a pipe
// that every wait also watches, so a stop ends a wait at once.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <map>
#include <set>

#include "platform/host.h"

namespace host {

namespace {

std::atomic<bool> stop_requested{false};
int stop_pipe[2] = {-1, -1};

void OnStopSignal(int) {
  stop_requested = true;
  const int saved = errno;
  const char byte = 1;
  if (stop_pipe[1] != -1) (void)!write(stop_pipe[1], &byte, 1);
  errno = saved;
}

// Not IN_CLOSE_WRITE: a reader that opens a log read-write to lock it would wake itself.
constexpr uint32_t kChanges =
    IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB;

}  // namespace

struct ChangeWatch::State {
  int fd = -1;
  std::map<int, std::string> dirs;                     // by watch descriptor
  std::map<std::string, std::set<std::string>> names;  // watched names by directory
};

ChangeWatch::ChangeWatch() : state_(std::make_unique<State>()) {
  state_->fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

ChangeWatch::~ChangeWatch() {
  if (state_->fd != -1) close(state_->fd);
}

void ChangeWatch::Watch(const std::vector<std::string>& paths) {
  State& s = *state_;
  if (s.fd == -1) return;
  std::map<std::string, std::set<std::string>> wanted;
  for (const std::string& path : paths) {
    const std::string native = NativePath(path);
    const size_t slash = native.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : native.substr(0, slash + 1);
    wanted[dir].insert(slash == std::string::npos ? native : native.substr(slash + 1));
  }
  if (wanted == s.names) return;
  for (auto it = s.dirs.begin(); it != s.dirs.end();) {
    if (wanted.count(it->second)) {
      ++it;
      continue;
    }
    inotify_rm_watch(s.fd, it->first);
    it = s.dirs.erase(it);
  }
  // A directory that cannot be watched yet (not there) is tried again at the next Watch.
  s.names.clear();
  for (auto& [dir, names] : wanted) {
    // Adding a directory watched already gives its descriptor again.
    const int wd = inotify_add_watch(s.fd, dir.c_str(), kChanges | IN_ONLYDIR);
    if (wd == -1) continue;
    s.dirs[wd] = dir;
    s.names[dir] = std::move(names);
  }
}

bool ChangeWatch::Wait(std::chrono::milliseconds longest) {
  State& s = *state_;
  const auto until = std::chrono::steady_clock::now() + longest;
  for (;;) {
    if (StopRequested()) return false;
    // Everything queued is read; whether one of it concerns a watched file decides.
    bool changed = false;
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (ssize_t got; s.fd != -1 && (got = read(s.fd, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if (event->mask & IN_Q_OVERFLOW) {
          changed = true;
          continue;
        }
        // The directory went (or was moved): the next Watch makes its watch anew.
        if (event->mask & IN_IGNORED) {
          s.dirs.erase(event->wd);
          s.names.clear();
          changed = true;
          continue;
        }
        const auto dir = s.dirs.find(event->wd);
        if (dir == s.dirs.end() || event->len == 0) continue;
        const auto names = s.names.find(dir->second);
        if (names != s.names.end() && names->second.count(event->name)) changed = true;
      }
    }
    if (changed) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fds[2] = {{s.fd, POLLIN, 0}, {stop_pipe[0], POLLIN, 0}};
    const int count = poll(fds, 2, static_cast<int>(std::min<int64_t>(left.count(), INT_MAX)));
    if (count < 0 && errno != EINTR) return false;
  }
}

void CatchStopRequests() {
  if (stop_pipe[0] == -1 && pipe2(stop_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    stop_pipe[0] = stop_pipe[1] = -1;
  }
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool StopRequested() { return stop_requested; }

unsigned long ProcessId() { return static_cast<unsigned long>(getpid()); }

}  // namespace host
