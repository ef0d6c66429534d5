// Host functions that are the same on every host.
#include <cstdlib>
#include <thread>
#include <utility>

#include "platform/host.h"

namespace host {

// Settles which directory the program uses, joins paths, passes a file handle from one File to
// another and retries a busy lock. The clock and the fault seam start null, which means the
// system's date and no injected error, until a caller sets them.
bool UserProgramDirectory(std::string& dir);  // per host

bool InstalledByPackage() { return Exists(JoinPath(ExecutableDirectory(), kPackageMarkName)); }

std::string ProgramDirectory() {
  const char* instance = std::getenv("NVTALLY_DIR");
  // An empty variable counts as unset.
  if (instance && *instance) return instance;
  std::string user_dir;
  if (InstalledByPackage() && UserProgramDirectory(user_dir)) return user_dir;
  return ExecutableDirectory();
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  std::string path(dir);
  path += '\\';
  path += name;
  return path;
}

// The source is left with -1, so its destructor has no handle to close twice.
File::File(File&& other) noexcept
    : handle(std::exchange(other.handle, -1)), locked(std::exchange(other.locked, false)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    // The old handle goes first, or overwriting it would leak it.
    Close(*this);
    handle = std::exchange(other.handle, -1);
    locked = std::exchange(other.locked, false);
  }
  return *this;
}

File::~File() { Close(*this); }

IoError LockWholeWaiting(File& file, std::chrono::milliseconds bound, LockKind kind) {
  const auto give_up = std::chrono::steady_clock::now() + bound;
  for (;;) {
    const IoError err = LockWhole(file, kind);
    // Only PermissionDenied is retried, as a lock held elsewhere. The deadline is checked after
    // the try, so a bound of 0 still tries once.
    if (err != IoError::PermissionDenied || std::chrono::steady_clock::now() >= give_up) {
      return err;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

namespace {
Clock g_clock = nullptr;
FaultSeam g_fault_seam = nullptr;
}  // namespace

void SetFaultSeam(FaultSeam seam) { g_fault_seam = seam; }

IoError AskFaultSeam(FileCall call) { return g_fault_seam ? g_fault_seam(call) : IoError::None; }

void SetClock(Clock clock) { g_clock = clock; }

Date SystemToday();  // per host

Date Today() { return g_clock ? g_clock() : SystemToday(); }

}  // namespace host
