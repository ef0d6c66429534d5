// The Win32 host's listing of a directory, names in the ANSI code page as the BBS writes them.
#include <string>
#include <vector>

#include "platform/host_errors_win32.h"

namespace host {

IoError ListFiles(std::string_view dir, std::vector<std::string>& names) {
  names.clear();
  const std::string native = ApiPath(dir);
  if (native.empty()) return IoError::BadFileName;
  const bool ends_in_separator = native.back() == '\\' || native.back() == '/';
  WIN32_FIND_DATAA found;
  const HANDLE search =
      FindFirstFileA((native + (ends_in_separator ? "*" : "\\*")).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    // A directory without a single entry, not even "." (a drive's root), has none to find.
    return GetLastError() == ERROR_FILE_NOT_FOUND ? IoError::None : LastError();
  }
  do {
    // A link to a file carries no directory attribute, so it is listed as the file it leads to.
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return IoError::None;
}

}  // namespace host
