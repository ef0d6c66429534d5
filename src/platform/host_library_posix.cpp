// The program's own libraries beside the executable, loaded when first asked for: the windows
// are one, so that a batch run never maps the toolkit.
#include <dlfcn.h>

#include <string>

#include "platform/host.h"

namespace host {

void* OwnLibraryFunction(std::string_view file_name, const char* symbol, std::string& error) {
  const std::string path = NativePath(JoinPath(ExecutableDirectory(), file_name));
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* function = library ? dlsym(library, symbol) : nullptr;
  if (!function) {
    const char* why = dlerror();
    error = why ? why : "no such function";
  }
  return function;
}

}  // namespace host
