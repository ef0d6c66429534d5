#pragma once

#include <cstdint>

namespace nv {

// The day's six sums over all caller records (MIN, TC, TG, TM, TD, TU). Each record's counts are
// 16-bit as the tally file stores them, but a busy board's day passes that range in its sums
// (8,000 calls of half an hour each), so the sums are wide enough for any file.
struct DayTotals {
  int64_t minutes = 0;
  int64_t calls = 0;      // TC
  int64_t doors = 0;      // TG; the door report puts its own total here
  int64_t messages = 0;   // TM
  int64_t downloads = 0;  // TD
  int64_t uploads = 0;    // TU
};

}  // namespace nv
