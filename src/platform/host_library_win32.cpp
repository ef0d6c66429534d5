// The program's own libraries beside the executable, loaded when first asked for: the windows
// are one, so that a batch run never maps the toolkit.
#include <string>

#include "platform/host_errors_win32.h"

namespace host {

void* OwnLibraryFunction(std::string_view file_name, const char* symbol, std::string& error) {
  const std::string path = NativePath(JoinPath(ExecutableDirectory(), file_name));
  HMODULE library = LoadLibraryA(path.c_str());
  void* function = library ? reinterpret_cast<void*>(GetProcAddress(library, symbol)) : nullptr;
  if (!function) error = "error " + std::to_string(GetLastError());
  return function;
}

}  // namespace host
