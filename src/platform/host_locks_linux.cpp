// Whole-file and one-byte locks, as Linux's open file description locks (F_OFD_SETLK): another
// system needs locks that belong to an open file, not to the process.
#include <fcntl.h>

#include "platform/host.h"
#include "platform/host_errors_posix.h"

namespace host {

// Open file description locks belong to this open file, not to the process, so they behave as
// Windows locks do: a second open of the same file in this process is kept out as well.
// A file open for reading only can have nothing but a read lock, which is shared.
IoError LockWhole(File& file, LockKind kind) {
  if (!file.IsOpen()) return IoError::BadFileName;
  const int access = fcntl(Fd(file), F_GETFL) & O_ACCMODE;
  struct flock lock {};
  lock.l_type = access == O_RDONLY || kind == LockKind::Shared ? F_RDLCK : F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  if (fcntl(Fd(file), F_OFD_SETLK, &lock) != 0) return IoError::PermissionDenied;
  file.locked = true;
  return IoError::None;
}

void UnlockWhole(File& file) {
  if (!file.IsOpen() || !file.locked) return;
  struct flock lock {};
  lock.l_type = F_UNLCK;
  lock.l_whence = SEEK_SET;
  fcntl(Fd(file), F_OFD_SETLK, &lock);
  file.locked = false;
}

// The run locks are open file description locks too, one byte each.
IoError LockSlot(File& file, uint64_t slot) {
  if (!file.IsOpen()) return IoError::BadFileName;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(slot);
  lock.l_len = 1;
  if (fcntl(Fd(file), F_OFD_SETLK, &lock) != 0) return IoError::PermissionDenied;
  file.locked = true;
  return IoError::None;
}

bool SlotHeldElsewhere(File& file, uint64_t slot) {
  if (!file.IsOpen()) return false;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(slot);
  lock.l_len = 1;
  return fcntl(Fd(file), F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

}  // namespace host
