// The program's own small files (settings, the day of the last trim, bulletins) are replaced
// whole: whoever reads one, and whatever kills the program, sees the old file or the new one.
#pragma once

#include <string>
#include <string_view>

#include "platform/host.h"

namespace nv {

// The temporary file beside `path` that a replacement is written to first.
std::string ReplacementPath(std::string_view path);

// Writes `bytes` to ReplacementPath(path), flushes it to the disk and puts it in the place of
// `path`, with the old file's permissions and group (a new file gets the usual ones). On failure
// `path` is as it was and the temporary file is gone.
host::IoError ReplaceFileWith(const std::string& path, std::string_view bytes);

// The same replacement written piece by piece, for an output too large to hold whole: Begin,
// Append as often as needed, then Commit. A replacement not committed leaves `path` as it was
// and removes its temporary file. Begin again starts the temporary file over. Flush before
// Commit puts the temporary file on the disk apart from putting it in place, so that several
// replacements may wait for the disk at once and still take their places in a set order.
class Replacement {
 public:
  Replacement() = default;
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
  ~Replacement();

  [[nodiscard]] host::IoError Begin(const std::string& path);
  [[nodiscard]] host::IoError Append(std::string_view bytes);
  [[nodiscard]] host::IoError Flush();
  [[nodiscard]] host::IoError Commit();

 private:
  std::string target_, fresh_;
  host::File file_;
  host::IoError err_ = host::IoError::None;  // the first failure; later calls keep it
};

}  // namespace nv
