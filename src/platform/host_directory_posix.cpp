// The POSIX host's listing of a directory.
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/host_errors_posix.h"

namespace host {

// Replaces names with the regular files directly inside dir, in whatever order readdir yields
// them; a failed open leaves the list empty.
IoError ListFiles(std::string_view dir, std::vector<std::string>& names) {
  names.clear();
  const std::string native = NativePath(dir);
  DIR* const listing = ::opendir(native.c_str());
  if (listing == nullptr) return OpenFailure(native, errno);
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    struct stat st {};
    // stat follows links: one to a regular file is listed under its own name, a dangling one
    // skipped.
    if (::stat((native + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      names.push_back(name);
    }
  }
  ::closedir(listing);
  return IoError::None;
}

}  // namespace host
