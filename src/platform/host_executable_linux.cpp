// Where the program lies, from Linux's /proc/self/exe: another system finds it its own way.
#include <unistd.h>

#include <climits>
#include <string>

#include "platform/host.h"

namespace host {

std::string ExecutableDirectory() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  std::string exe(buffer, static_cast<size_t>(n));
  const auto slash = exe.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : exe.substr(0, slash);
}

std::string ExecutableName(std::string_view base) { return std::string(base); }

}  // namespace host
