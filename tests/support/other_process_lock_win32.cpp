// The other process is the probe beside the test runner. Its process id and a descriptor of the
// pipe on its input fit the members that the header gives every host.
#include <io.h>

#include "support/child_process_win32.h"
#include "support/other_process_lock.h"

namespace nvtest {

OtherProcessLock::OtherProcessLock(const std::string& path) {
  HeldElsewhere other(path, true);
  locked = other.held;
  DWORD id = 0;
  HANDLE input = nullptr;
  other.child.Detach(id, input);
  child_ = static_cast<pid_t>(id);
  if (input) release_ = _open_osfhandle(reinterpret_cast<intptr_t>(input), 0);
}

OtherProcessLock::~OtherProcessLock() {
  if (child_ <= 0) return;
  const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(child_));
  if (release_ >= 0) _close(release_);  // the end of its input lets it go
  if (process) {
    WaitForSingleObject(process, 30000);
    CloseHandle(process);
  }
}

}  // namespace nvtest
