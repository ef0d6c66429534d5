#pragma once

#include <cstdint>

namespace nv {

// The day's six sums over all caller records (MIN, TC, TG, TM, TD, TU), 16-bit like the counts.
struct DayTotals {
  int16_t minutes = 0;
  int16_t calls = 0;      // TC
  int16_t doors = 0;      // TG; the door report puts its own total here
  int16_t messages = 0;   // TM
  int16_t downloads = 0;  // TD
  int16_t uploads = 0;    // TU
};

}  // namespace nv
