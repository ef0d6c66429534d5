#include "core/failed_check.h"

#include "core/text.h"

namespace nv {

bool IsFailedCheck(const CallerRecord& record) {
  return Trim(record.calling_from) == kFailedCheckFrom;
}

bool OnlyFailedChecks(const CallerRecord& record) {
  // Below 1 rather than 0: a damaged file's negative count is no session either.
  return record.calls < 1 && IsFailedCheck(record);
}

}  // namespace nv
