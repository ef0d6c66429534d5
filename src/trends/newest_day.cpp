/*
 * Finds the newest day named near the end of a log without reading the whole file. The tail is cut
 * into whole lines, DaysInLine gives the days of each, and the highest DayNumber wins; -1 means
 * the read failed or no day was found.
 */
#include "trends/newest_day.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/scan.h"
#include "core/today_key.h"
#include "trends/date_keys.h"

namespace nv::trends {

namespace {

// In bytes, 262144; a file no longer than this is read from its start.
constexpr uint64_t kTail = 256 << 10;

}  // namespace

long long NewestNearEnd(host::File& file, uint64_t size, const host::Date& around) {
  const uint64_t from = size > kTail ? size - kTail : 0;
  std::string bytes(static_cast<size_t>(size - from), '\0');
  size_t got = 0;
  if (host::ReadAt(file, from, bytes.data(), bytes.size(), got) != host::IoError::None) return -1;
  bytes.resize(got);
  std::string_view rest = bytes;
  if (from > 0) {
    // The first line is cut; it is the end of a line before the tail.
    const size_t lf = rest.find('\n');
    // A tail without a line feed holds no whole line, so nothing is left to search.
    rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
  } else {
    // Lines before the first separator are never tallied.
    const size_t separator = rest.find(kSeparator);
    if (separator == std::string_view::npos) return -1;
    const size_t start = rest.rfind('\n', separator);
    rest.remove_prefix(start == std::string_view::npos ? 0 : start + 1);
  }
  long long newest = -1;
  std::vector<host::Date> days;
  while (!rest.empty()) {
    const size_t lf = rest.find('\n');
    std::string_view line = rest.substr(0, lf);
    rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() < 6 || line.substr(0, 5) == "     ") continue;
    DaysInLine(line, around, days);
    // Takes the highest day, not the last, so lines out of time order do no harm.
    for (const host::Date& day : days) newest = std::max(newest, DayNumber(day));
  }
  return newest;
}

}  // namespace nv::trends
