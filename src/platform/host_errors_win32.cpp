// What a failed system call means to the program, and the paths the ANSI functions take.
#include "platform/host_errors_win32.h"

#include <string>

namespace host {

IoError FromWin32(DWORD err) {
  switch (err) {
    case ERROR_FILE_NOT_FOUND:
      return IoError::FileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return IoError::PathNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return IoError::PermissionDenied;
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
      return IoError::BadFileName;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return IoError::DiskFull;
    default:
      return IoError::Other;
  }
}

std::string ApiPath(std::string_view path) {
  return path.find('\0') == std::string_view::npos ? std::string(path) : std::string();
}

}  // namespace host
