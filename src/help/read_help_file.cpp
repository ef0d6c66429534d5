/*
 * Reads a file in pieces until a read gives no bytes, handing back either the whole content or an
 * error with an empty string.
 */
#include "help/read_help_file.h"

namespace nv {

host::IoError ReadHelpFile(std::string_view path, std::string& bytes) {
  bytes.clear();
  host::File file;
  if (const host::IoError error = host::Open(path, host::OpenMode::Read, file);
      error != host::IoError::None) {
    return error;
  }
  char buffer[65536];
  for (;;) {
    size_t got = 0;
    if (const host::IoError error = host::Read(file, buffer, sizeof buffer, got);
        error != host::IoError::None) {
      // Drops the pieces already read, so a failure leaves no partial text.
      bytes.clear();
      return error;
    }
    if (got == 0) return host::IoError::None;
    bytes.append(buffer, got);
  }
}

}  // namespace nv
