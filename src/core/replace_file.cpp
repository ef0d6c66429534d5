#include "core/replace_file.h"

namespace nv {

std::string ReplacementPath(std::string_view path) { return std::string(path) + ".NEW"; }

host::IoError ReplaceFileWith(const std::string& path, std::string_view bytes) {
  std::string target;
  host::IoError err = host::ReplacementTarget(path, target);
  if (err != host::IoError::None) return err;
  const std::string fresh = ReplacementPath(target);
  {
    host::File file;
    err = host::Open(fresh, host::OpenMode::Write, file);
    if (err == host::IoError::None) host::KeepModeAndGroup(file, target);
    if (err == host::IoError::None) err = host::Write(file, bytes.data(), bytes.size());
    if (err == host::IoError::None) err = host::Flush(file);
  }
  if (err == host::IoError::None) err = host::Replace(fresh, target);
  if (err != host::IoError::None) host::Remove(fresh);
  return err;
}

}  // namespace nv
