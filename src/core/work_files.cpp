#include "core/work_files.h"

#include "core/text.h"

namespace nv {

bool IsWorkFileName(std::string_view name) {
  const size_t end = name.find_last_not_of(" .");
  const std::string upper = Upper(name.substr(0, end == std::string_view::npos ? 0 : end + 1));
  return upper == kActivityCopyName || upper == kServerCopyName;
}

}  // namespace nv
