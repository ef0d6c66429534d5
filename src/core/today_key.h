// Dates as the logs write them: M/D/YY, month and day without leading zeros, the year as its last
// two digits (3/20/97, 12/1/05).
#pragma once

#include <optional>
#include <string>

#include "platform/host.h"

namespace nv {

std::string MakeDateKey(const host::Date& date);

// Today's key from the host's clock, formed once per run; `today` receives the day itself.
std::string MakeTodayKey(host::Date& today);

// Whole days since 1 January 1970: a number to count and order days by.
long long DayNumber(const host::Date& date);

// The calendar day `days` after `date` (before it when negative); nothing when that day falls
// outside the years 100 to 9999.
std::optional<host::Date> AddDays(const host::Date& date, long long days);

}  // namespace nv
