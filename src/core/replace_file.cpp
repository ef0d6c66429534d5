#include "core/replace_file.h"

namespace nv {

std::string ReplacementPath(std::string_view path) { return std::string(path) + ".NEW"; }

host::IoError ReplaceFileWith(const std::string& path, std::string_view bytes) {
  const std::string fresh = ReplacementPath(path);
  host::IoError err = host::IoError::None;
  {
    host::File file;
    err = host::Open(fresh, host::OpenMode::Write, file);
    if (err == host::IoError::None) err = host::Write(file, bytes.data(), bytes.size());
    if (err == host::IoError::None) err = host::Flush(file);
  }
  if (err == host::IoError::None) err = host::Replace(fresh, path);
  if (err != host::IoError::None) host::Remove(fresh);
  return err;
}

}  // namespace nv
