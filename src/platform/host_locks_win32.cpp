// Whole-file and one-byte locks.
#include "platform/host_errors_win32.h"

namespace host {

// Windows locks belong to the handle: while it holds an exclusive lock, every other handle on the
// file, in this process or another, fails to read or write it with ERROR_LOCK_VIOLATION; a
// shared lock keeps them from writing only. The range runs past any end the file may grow to.
IoError LockWhole(File& file, LockKind kind) {
  if (!file.IsOpen()) return IoError::BadFileName;
  OVERLAPPED ov = At(0);
  const DWORD exclusive = kind == LockKind::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0;
  if (!LockFileEx(Handle(file), exclusive | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                  &ov)) {
    return IoError::PermissionDenied;
  }
  file.locked = true;
  return IoError::None;
}

void UnlockWhole(File& file) {
  if (!file.IsOpen() || !file.locked) return;
  OVERLAPPED ov = At(0);
  UnlockFileEx(Handle(file), 0, MAXDWORD, MAXDWORD, &ov);
  file.locked = false;
}

// A run lock is a one-byte range; the system drops it with the handle.
IoError LockSlot(File& file, uint64_t slot) {
  if (!file.IsOpen()) return IoError::BadFileName;
  OVERLAPPED ov = At(slot);
  if (!LockFileEx(Handle(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                  &ov)) {
    return IoError::PermissionDenied;
  }
  return IoError::None;
}

bool SlotHeldElsewhere(File& file, uint64_t slot) {
  if (!file.IsOpen()) return false;
  OVERLAPPED ov = At(slot);
  if (!LockFileEx(Handle(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                  &ov)) {
    return true;
  }
  OVERLAPPED again = At(slot);
  UnlockFileEx(Handle(file), 0, 1, 0, &again);
  return false;
}

}  // namespace host
