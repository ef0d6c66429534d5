/*
 * Forms the logs' date keys and moves dates by whole days. AddDays turns a date into a day number,
 * adds, and turns the sum back, so month ends and leap years need no cases of their own.
 */
#include "core/today_key.h"

namespace nv {

namespace {

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
long long DaysFromCivil(long long y, int m, int d) {
  // January and February count with the year before, which puts the leap day at the end of the
  // counted year.
  y -= m <= 2;
  // Division cuts towards zero, so negative years are shifted first to round down.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

host::Date CivilFromDays(long long z) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const long long y = yoe + era * 400 + (m <= 2);
  return host::Date{static_cast<int>(y), m, d};
}

}  // namespace

std::string MakeDateKey(const host::Date& date) {
  int year = date.year % 100;
  if (year < 0) year += 100;
  std::string key = std::to_string(date.month) + "/" + std::to_string(date.day) + "/";
  // 2005 leaves 5, which must read "05".
  if (year < 10) key += '0';
  key += std::to_string(year);
  return key;
}

std::string MakeTodayKey(host::Date& today) {
  today = host::Today();
  return MakeDateKey(today);
}

long long DayNumber(const host::Date& date) {
  return DaysFromCivil(date.year, date.month, date.day);
}

std::optional<host::Date> AddDays(const host::Date& date, long long days) {
  constexpr long long kSpan = 4000LL * 366;  // more than the whole range of years allowed
  // Tested before the addition, so that the resulting year fits the int it is cast to.
  if (days > kSpan || days < -kSpan) return std::nullopt;
  const host::Date result = CivilFromDays(DaysFromCivil(date.year, date.month, date.day) + days);
  if (result.year < 100 || result.year > 9999) return std::nullopt;
  return result;
}

}  // namespace nv
