/*
 * Steps back from today by the negated day count and makes the resulting date a key.
 */
#include "maintenance/cutoff_key.h"

#include "core/text.h"
#include "core/today_key.h"

namespace nv {

std::optional<std::string> CutoffKey(const host::Date& today, std::string_view trim_days) {
  const std::optional<host::Date> day = AddDays(today, -NumericValue(trim_days));
  if (!day) return std::nullopt;
  return MakeDateKey(*day);
}

}  // namespace nv
