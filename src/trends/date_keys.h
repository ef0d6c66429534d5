// The days whose key (M/D/YY) a log line holds. A key counts where it stands whole, with no digit
// just before or after it: "11/2/97" is a line of 11/2/97 only. That is what the daily run of
// each day tallied, since no line of a later day (whose date may hold this day's key, as 11/2/97
// holds 1/2/97) existed yet when it ran.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace nv::trends {

// A two-digit year placed in the century that brings it nearest to `around`'s year.
int FullYear(int two_digits, const host::Date& around);

// Every real calendar day whose key occurs in `line`, each once, years placed around `around`.
void DaysInLine(std::string_view line, const host::Date& around, std::vector<host::Date>& days);

// A date given on the command line: YYYY-MM-DD or M/D/YY; nothing when it is no real day.
std::optional<host::Date> ParseDate(std::string_view text, const host::Date& around);

}  // namespace nv::trends
