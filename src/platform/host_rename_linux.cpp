// The rename that refuses to replace a file: Linux's renameat2, with a way round it where the
// file system cannot do it. Another system needs its own form of MoveNoReplace.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>  // renameat2
#include <string>

#include "platform/host.h"
#include "platform/host_errors_posix.h"

namespace host {

IoError MoveNoReplace(std::string_view from, std::string_view to) {
  if (auto err = AskFaultSeam(FileCall::Replace); err != IoError::None) return err;
  const std::string native_from = NativePath(from), native_to = NativePath(to);
  if (::renameat2(AT_FDCWD, native_from.c_str(), AT_FDCWD, native_to.c_str(), RENAME_NOREPLACE) !=
      0) {
    if (errno == EEXIST) return IoError::FileAlreadyOpen;
    if (errno != EINVAL && errno != ENOSYS) return OpenFailure(native_from, errno);
    // A file system that cannot refuse to replace in the rename itself: a second name, which
    // is never made over an existing one, then the first name taken away.
    if (::link(native_from.c_str(), native_to.c_str()) != 0) {
      return errno == EEXIST ? IoError::FileAlreadyOpen : OpenFailure(native_from, errno);
    }
    ::unlink(native_from.c_str());
  }
  FlushDirectoryOf(to);
  return IoError::None;
}

}  // namespace host
