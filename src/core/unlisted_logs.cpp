#include "core/unlisted_logs.h"

#include <algorithm>
#include <set>

#include "core/line_reader.h"
#include "core/log_access.h"
#include "core/text.h"
#include "core/work_files.h"
#include "platform/host.h"

namespace nv {

namespace {

// Two names are one log when the host takes them to one file (Windows ignores case, both hosts
// drop trailing blanks and dots).
std::string SameFileKey(const LogDir& dir, std::string_view name) {
  return host::ResolvedPath(dir.File(name));
}

bool ListedNames(const LogDir& dir, std::set<std::string>& listed) {
  host::File list_file;
  if (host::Open(dir.LogList(), host::OpenMode::Read, list_file) != host::IoError::None) {
    return false;
  }
  LineReader list(list_file);
  for (std::string name; list.ReadField(name);) listed.insert(SameFileKey(dir, name));
  return true;
}

// A peek, not a reading: no wait for a node's lock, and a log in the middle of a rewrite is
// passed over.
bool HoldsLineOf(const std::string& log_path, const std::string& path,
                 const std::string& today_key) {
  host::File file;
  if (!OpenLogToRead(log_path, path, file, LogWaits{{}, {}}).Readable()) return false;
  LineReader reader(file);
  std::string_view line;
  return reader.SkipToLineContaining(today_key, line);
}

}  // namespace

std::vector<std::string> FindUnlistedLogs(const std::string& log_path,
                                          const std::string& today_key) {
  if (Trim(log_path).empty()) return {};  // no configuration read: no directory to look in
  const LogDir dir(log_path);
  std::set<std::string> listed;
  std::vector<std::string> names;
  if (!ListedNames(dir, listed) || host::ListFiles(log_path, names) != host::IoError::None) {
    return {};
  }
  std::erase_if(names, [&](const std::string& name) {
    return !IsActivityLogName(name) || IsWorkFileName(name) ||
           listed.count(SameFileKey(dir, name)) > 0 ||
           !HoldsLineOf(log_path, dir.File(name), today_key);
  });
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string upper_a = Upper(a), upper_b = Upper(b);
    return upper_a != upper_b ? upper_a < upper_b : a < b;
  });
  return names;
}

std::string UnlistedLogText(std::string_view name, std::string_view today_key) {
  return std::string(name) + " holds lines of " + std::string(today_key) + ", but the log list " +
         kLogListName + " does not name it: its callers are left out";
}

}  // namespace nv
