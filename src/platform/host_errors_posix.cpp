// What a failed system call means to the program, as the Windows host reads its own errors.
#include "platform/host_errors_posix.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

namespace host {

IoError FromErrno(int err) {
  switch (err) {
    case ENOENT:
      return IoError::FileNotFound;
    case ENOTDIR:
      return IoError::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EAGAIN:
    case ETXTBSY:
    case EISDIR:  // as Windows refuses to open a directory as a file
      return IoError::PermissionDenied;
    case ENAMETOOLONG:
    case EINVAL:
      return IoError::BadFileName;
    case ENOSPC:
    case EDQUOT:
      return IoError::DiskFull;
    case ENXIO:  // a pipe with nobody at its other end, a device that is not there
      return IoError::NotRegularFile;
    default:
      return IoError::Other;
  }
}

IoError OpenFailure(const std::string& native, int err) {
  if (err != ENOENT) return FromErrno(err);
  const auto slash = native.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return IoError::FileNotFound;
  struct stat st {};
  if (stat(native.substr(0, slash).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    return IoError::PathNotFound;
  }
  return IoError::FileNotFound;
}

}  // namespace host
