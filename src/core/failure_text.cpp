/*
 * Turns error codes and names into text fit for one line of a terminal. QuotedPath converts a path
 * to the host's form first and then escapes it through Quoted.
 */
#include "core/failure_text.h"

#include <cstdio>

namespace nv {

const char* ReasonText(host::IoError error) {
  switch (error) {
    case host::IoError::None:
      return "no error";
    case host::IoError::FileNotFound:
      return "file not found";
    case host::IoError::FileAlreadyOpen:
      return "file already open";
    case host::IoError::PastEnd:
      return "read past the end of the file";
    case host::IoError::BadFileName:
      return "bad file name";
    case host::IoError::PermissionDenied:
      return "permission denied";
    case host::IoError::PathNotFound:
      return "path not found";
    case host::IoError::DiskFull:
      return "disk full";
    case host::IoError::NotRegularFile:
      return "not a regular file";
    case host::IoError::Other:
      break;
  }
  // Other ends up here, and so would a value outside the enumeration, so the caller gets a text in
  // every case.
  return "input/output error";
}

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    // Where char is signed, bytes from 128 up are negative and would pass the test for control
    // bytes; unsigned, UTF-8 names stay as they are.
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127 || c == '"') {
      // Room for a backslash, x, two digits and the closing NUL: ESC (27) becomes \x1B.
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", b);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string QuotedPath(std::string_view path) { return Quoted(host::NativePath(path)); }

}  // namespace nv
