// Where the program lies, and what its programs are called.
#include <string>
#include <vector>

#include "platform/host_errors_win32.h"

namespace host {

std::string ExecutableDirectory() {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return ".";
    if (n < buffer.size()) {
      const std::string exe(buffer.data(), n);
      const auto slash = exe.find_last_of("\\/");
      // "C:\nvtally.exe" gives "C:", which JoinPath turns back into "C:\NVTALLY.INI".
      return slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::string ExecutableName(std::string_view base) { return std::string(base) + ".exe"; }

}  // namespace host
