#include "trends/date_keys.h"

#include <algorithm>
#include <cstring>

#include "core/today_key.h"

namespace nv::trends {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsRealDay(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1) return false;
  static constexpr int kLength[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kLength[month - 1] + (month == 2 && leap ? 1 : 0);
}

void AddDay(int month, int day, int two_digits, const host::Date& around,
            std::vector<host::Date>& days) {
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
  int year = around.year - ((around.year - two_digits) % 100 + 100) % 100;
  if (around.year - year > 50) year += 100;
  return year;
}

void DaysInLine(std::string_view line, const host::Date& around, std::vector<host::Date>& days) {
  days.clear();
  // A key's two slashes are neighbours in the line, with its day's digits between them: so
  // its day is all of them, its month the last one or two digits before the first slash.
  size_t from = 0;
  while (from < line.size()) {
    const void* hit = std::memchr(line.data() + from, '/', line.size() - from);
    if (hit == nullptr) break;
    const size_t first = static_cast<size_t>(static_cast<const char*>(hit) - line.data());
    from = first + 1;
    size_t second = first + 1;
    while (second < line.size() && second - first <= 3 && IsDigit(line[second])) ++second;
    if (second + 2 >= line.size() || line[second] != '/') continue;
    if (!IsDigit(line[second + 1]) || !IsDigit(line[second + 2])) continue;
    const std::optional<int> day = KeyNumber(line.substr(first + 1, second - first - 1));
    if (!day) continue;
    const int year = (line[second + 1] - '0') * 10 + (line[second + 2] - '0');
    for (size_t width = 1; width <= 2 && width <= first; ++width) {
      if (const std::optional<int> month = KeyNumber(line.substr(first - width, width))) {
        AddDay(*month, *day, year, around, days);
      }
    }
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
    if (MakeDateKey(d) == text) return d;
  }
  return std::nullopt;
}

}  // namespace nv::trends
