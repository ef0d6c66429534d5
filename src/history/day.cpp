/*
 * Adds up a day's caller records; one without calls adds its other figures but does not count as a
 * caller.
 */
#include "history/day.h"

namespace nv::history {

DaySums SumsOf(const Day& day) {
  DaySums s;
  for (const CallerRecord& r : day.callers) {
    s.calls += r.calls;
    s.callers += r.calls > 0 ? 1 : 0;
    s.minutes += r.minutes;
    s.doors += r.doors;
    s.messages += r.messages;
    s.downloads += r.downloads;
    s.uploads += r.uploads;
  }
  return s;
}

}  // namespace nv::history
