// The cutoff day of a trim: the day TrimDays days before today, written as TodayKey is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace nv {

// `trim_days` counts by its numeric value, so a fraction is dropped (2.5 is 2 days) and a text
// without digits is 0 days; a negative count gives a day after today. Nothing when that day lies
// outside the calendar the keys can name.
std::optional<std::string> CutoffKey(const host::Date& today, std::string_view trim_days);

}  // namespace nv
