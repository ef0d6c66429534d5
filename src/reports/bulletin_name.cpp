/*
 * Chooses between the placeholder and the stored name, returning a view that owns no text.
 */
#include "reports/bulletin_name.h"

#include "core/failed_check.h"

namespace nv {

std::string_view BulletinName(const CallerRecord& record) {
  return OnlyFailedChecks(record) ? std::string_view(kNameWithheld)
                                  : std::string_view(record.caller_name);
}

}  // namespace nv
