/*
 * Finds dates written as M/D/YY in text and turns them into real calendar days. DaysInLine goes
 * from slash to slash and reads the digits on both sides; KeyNumber refuses numbers a key would
 * not contain, and AddDay places the year and drops impossible or repeated days. ParseDate uses
 * the same search for a date typed by the user.
 */
#include "trends/date_keys.h"

#include <algorithm>
#include <cstring>

#include "core/today_key.h"

namespace nv::trends {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsRealDay(int year, int month, int day) {
  // The month is checked first because it becomes the index into kLength.
  if (month < 1 || month > 12 || day < 1) return false;
  static constexpr int kLength[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kLength[month - 1] + (month == 2 && leap ? 1 : 0);
}

void AddDay(int month, int day, int two_digits, const host::Date& around,
            std::vector<host::Date>& days) {
  // The century must be known before the day is checked: 2/29/00 is real in 2000 but not in 1900.
  const int year = FullYear(two_digits, around);
  if (!IsRealDay(year, month, day)) return;
  const host::Date date{year, month, day};
  if (std::find(days.begin(), days.end(), date) == days.end()) days.push_back(date);
}

// A number of one or two digits without a leading zero, as keys write months and days.
std::optional<int> KeyNumber(std::string_view digits) {
  if (digits.empty() || digits.size() > 2 || digits[0] == '0') return std::nullopt;
  int value = 0;
  for (const char c : digits) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

int FullYear(int two_digits, const host::Date& around) {
  // Takes the latest such year not after around's, then moves it on when it is over 50 years back.
  // Around 2024, 97 gives 1997, and 30 gives 1930 and so 2030; 74, exactly 50 back, stays 1974.
  // The added 100 keeps the remainder from being negative.
  int year = around.year - ((around.year - two_digits) % 100 + 100) % 100;
  if (around.year - year > 50) year += 100;
  return year;
}

void DaysInLine(std::string_view line, const host::Date& around, std::vector<host::Date>& days) {
  days.clear();
  // A key stands whole: its month is every digit before its first slash, its day every digit
  // between the slashes, its year the two digits after the second, and no digit follows them.
  size_t from = 0;
  while (from < line.size()) {
    const void* hit = std::memchr(line.data() + from, '/', line.size() - from);
    if (hit == nullptr) break;
    const size_t first = static_cast<size_t>(static_cast<const char*>(hit) - line.data());
    // The search goes on just after this slash, not after the whole match, so the second slash can
    // begin a key: "1/2/3/97" yields 2/3/97.
    from = first + 1;
    size_t second = first + 1;
    while (second < line.size() && second - first <= 3 && IsDigit(line[second])) ++second;
    if (second + 2 >= line.size() || line[second] != '/') continue;
    if (!IsDigit(line[second + 1]) || !IsDigit(line[second + 2])) continue;
    if (second + 3 < line.size() && IsDigit(line[second + 3])) continue;
    size_t month_from = first;
    // Takes up to three digits, one more than a month can have, so that KeyNumber refuses
    // "111/2/97" instead of finding 11/2/97 in it.
    while (month_from > 0 && first - month_from <= 2 && IsDigit(line[month_from - 1])) {
      --month_from;
    }
    const std::optional<int> month = KeyNumber(line.substr(month_from, first - month_from));
    const std::optional<int> day = KeyNumber(line.substr(first + 1, second - first - 1));
    if (!month || !day) continue;
    AddDay(*month, *day, (line[second + 1] - '0') * 10 + (line[second + 2] - '0'), around, days);
  }
}

std::optional<host::Date> ParseDate(std::string_view text, const host::Date& around) {
  std::vector<host::Date> days;
  if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    int parts[3] = {0, 0, 0};
    const size_t starts[3] = {0, 5, 8};
    const size_t lengths[3] = {4, 2, 2};
    for (int i = 0; i < 3; ++i) {
      for (const char c : text.substr(starts[i], lengths[i])) {
        // A text of this shape with a wrong character is refused at once and not tried as M/D/YY.
        if (!IsDigit(c)) return std::nullopt;
        parts[i] = parts[i] * 10 + (c - '0');
      }
    }
    if (!IsRealDay(parts[0], parts[1], parts[2]) || parts[0] < 100) return std::nullopt;
    return host::Date{parts[0], parts[1], parts[2]};
  }
  DaysInLine(text, around, days);
  // The whole text must be the key, not merely hold one.
  for (const host::Date& d : days) {
    // Writing the day back as a key and comparing refuses extra text: "on 11/2/97" holds a key but
    // is not one.
    if (MakeDateKey(d) == text) return d;
  }
  return std::nullopt;
}

}  // namespace nv::trends
