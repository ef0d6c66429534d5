// What the trends page shows beside the daily view's period: the period before it, for the
// summary's comparison, and every month held, for the view of the board's whole life. The
// figures are gathered as the days go by, oldest first, one caller counted once per stretch by a
// stamp its keeper holds, so that no set of names is held for any stretch.
#pragma once

#include <optional>
#include <vector>

#include "platform/host.h"

namespace nv::trends {

// The figures of a stretch of days. `callers` counts each caller once in the stretch, by name and
// kind as the period's caller table does; `new_callers` those whose first call ever is in it.
struct Totals {
  int days = 0;  // the days of the stretch that are held
  int calls = 0, callers = 0, new_callers = 0, minutes = 0, door_runs = 0;
};

struct MonthRow {
  int year = 0, month = 0;
  Totals totals;
  bool partial = false;  // holds a day held only in part
};

// The page's input beside the daily view's `Period`.
struct PageInput {
  Totals totals;  // of the daily view's days
  // The as many days just before the daily view; none when the choice has no first day (every
  // day) or no day of it is held.
  std::optional<Totals> before;
  host::Date before_from, before_to;
  std::vector<MonthRow> months;  // every month held, oldest first
  // A day of this date, and its month, are still in progress: their figures are so far.
  host::Date today;
};

// Where a caller was counted last; one per caller, held beside the caller by whoever keeps them.
struct CallerStamps {
  long long month = -1;  // the month (year * 12 + month) it was counted in last
  int stretch = -1;      // 0: the period before, 1: the daily view
};

// Gathers the totals, the period before and the months from every day, oldest first.
class PageFigures {
 public:
  // `first` and `last`: the DayNumbers of the daily view; `first` is LLONG_MIN when it has none.
  void Begin(long long first, long long last);
  // A day, before its callers: its sums over its caller records and door records, and whether it
  // is held only in part.
  void Day(const host::Date& date, int calls, int minutes, int door_runs, bool partial);
  // Each caller with a call on that day, once; `first_ever`: its first call on any day is on it.
  void Caller(CallerStamps& stamps, bool first_ever);
  PageInput Finish(const host::Date& today);

 private:
  long long first_ = 0, last_ = -1, before_first_ = 0;
  bool has_before_ = false;
  long long month_ = -1;
  int stretch_ = -1;  // of the day being counted, as in CallerStamps; -1: neither
  Totals view_, before_;
  std::vector<MonthRow> months_;
};

}  // namespace nv::trends
