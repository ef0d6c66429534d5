// Change notices by the system's directory notifications, one handle per directory, and the stop
// requests by the console's control handler: it sets an event that every wait also watches,
// then holds the system off until the process ends by itself after the write in hand.
#include <algorithm>
#include <atomic>
#include <set>
#include <utility>
#include <vector>

#include "platform/host_errors_win32.h"

namespace host {

namespace {

std::atomic<bool> stop_requested{false};
HANDLE stop_event = nullptr;

BOOL WINAPI OnConsoleControl(DWORD) {
  stop_requested = true;
  if (stop_event) SetEvent(stop_event);
  // Returning would let the system end the process now, in the middle of a write; the end of
  // main ends this thread with the process. The system gives up waiting after a few seconds.
  Sleep(INFINITE);
  return TRUE;
}

constexpr DWORD kChanges =
    FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE;

// One wait takes at most MAXIMUM_WAIT_OBJECTS handles, the stop event among them.
constexpr size_t kMostDirectories = MAXIMUM_WAIT_OBJECTS - 1;

}  // namespace

struct ChangeWatch::State {
  std::vector<std::string> dirs;
  std::vector<HANDLE> notices;  // by directory; INVALID_HANDLE_VALUE where none could be had
};

ChangeWatch::ChangeWatch() : state_(std::make_unique<State>()) {}

ChangeWatch::~ChangeWatch() {
  for (HANDLE notice : state_->notices) {
    if (notice != INVALID_HANDLE_VALUE) FindCloseChangeNotification(notice);
  }
}

void ChangeWatch::Watch(const std::vector<std::string>& paths) {
  State& s = *state_;
  std::set<std::string> wanted;
  for (const std::string& path : paths) {
    const std::string native = ApiPath(path);
    const size_t slash = native.find_last_of("\\/");
    wanted.insert(slash == std::string::npos ? "." : native.substr(0, slash + 1));
  }
  std::vector<std::string> dirs(wanted.begin(), wanted.end());
  if (dirs.size() > kMostDirectories) dirs.resize(kMostDirectories);
  // A directory watched already keeps its handle; one that could not be watched yet (not
  // there) is tried again.
  std::vector<HANDLE> notices;
  for (const std::string& dir : dirs) {
    HANDLE notice = INVALID_HANDLE_VALUE;
    for (size_t i = 0; i < s.dirs.size(); ++i) {
      if (s.dirs[i] == dir) std::swap(notice, s.notices[i]);
    }
    if (notice == INVALID_HANDLE_VALUE) {
      notice = FindFirstChangeNotificationA(dir.c_str(), FALSE, kChanges);
    }
    notices.push_back(notice);
  }
  for (HANDLE notice : s.notices) {
    if (notice != INVALID_HANDLE_VALUE) FindCloseChangeNotification(notice);
  }
  s.dirs = std::move(dirs);
  s.notices = std::move(notices);
}

bool ChangeWatch::Wait(std::chrono::milliseconds longest) {
  State& s = *state_;
  if (StopRequested()) return false;
  std::vector<HANDLE> handles;
  for (HANDLE notice : s.notices) {
    if (notice != INVALID_HANDLE_VALUE) handles.push_back(notice);
  }
  if (stop_event) handles.push_back(stop_event);
  const DWORD wait = static_cast<DWORD>(std::clamp<int64_t>(longest.count(), 0, INFINITE - 1));
  if (handles.empty()) {
    Sleep(wait);
    return false;
  }
  const DWORD got =
      WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, wait);
  if (got < WAIT_OBJECT_0 || got >= WAIT_OBJECT_0 + handles.size()) return false;
  HANDLE fired = handles[got - WAIT_OBJECT_0];
  if (fired == stop_event) return false;
  FindNextChangeNotification(fired);
  return true;
}

void CatchStopRequests() {
  if (!stop_event) stop_event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

bool StopRequested() { return stop_requested; }

unsigned long ProcessId() { return GetCurrentProcessId(); }

}  // namespace host
