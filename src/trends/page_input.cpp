/*
 * Sorts each day's sums into its calendar month and, where the day falls in one, into the daily
 * view or the equally long stretch before it. Begin resets the state and sets the bounds; each Day
 * call then fixes the month and stretch that the Caller calls after it count into, so a day must
 * come before its callers. Finish moves the months out, so another round needs Begin first.
 */
#include "trends/page_input.h"

#include <climits>

#include "core/today_key.h"
#include "trends/period.h"

namespace nv::trends {

namespace {

void Add(Totals& to, int calls, int minutes, int door_runs) {
  ++to.days;
  to.calls += calls;
  to.minutes += minutes;
  to.door_runs += door_runs;
}

}  // namespace

void PageFigures::Begin(long long first, long long last) {
  first_ = first;
  last_ = last;
  // A view of days 10 to 16 is 7 days long, so the stretch before it starts at 10 - 7 = 3. A view
  // without a first day has no length to mirror.
  has_before_ = first != LLONG_MIN && last >= first;
  before_first_ = has_before_ ? first - (last - first + 1) : 0;
  month_ = -1;
  stretch_ = -1;
  view_ = before_ = Totals{};
  months_.clear();
}

void PageFigures::Day(const host::Date& date, int calls, int minutes, int door_runs, bool partial) {
  const long long month = date.year * 12LL + date.month - 1;
  if (month != month_) {
    month_ = month;
    months_.push_back({date.year, date.month, {}, false});
  }
  MonthRow& row = months_.back();
  Add(row.totals, calls, minutes, door_runs);
  row.partial = row.partial || partial;
  const long long number = DayNumber(date);
  stretch_ = -1;
  if (number >= first_ && number <= last_) {
    stretch_ = 1;
    Add(view_, calls, minutes, door_runs);
  } else if (has_before_ && number >= before_first_ && number < first_) {
    stretch_ = 0;
    Add(before_, calls, minutes, door_runs);
  }
}

void PageFigures::Caller(CallerStamps& stamps, bool first_ever) {
  if (months_.empty()) return;
  Totals& month = months_.back().totals;
  if (stamps.month != month_) {
    stamps.month = month_;
    ++month.callers;
  }
  month.new_callers += first_ever ? 1 : 0;
  if (stretch_ < 0) return;
  Totals& stretch = stretch_ == 1 ? view_ : before_;
  if (stamps.stretch != stretch_) {
    stamps.stretch = stretch_;
    ++stretch.callers;
  }
  stretch.new_callers += first_ever ? 1 : 0;
}

PageInput PageFigures::Finish(const host::Date& today) {
  PageInput in;
  in.totals = view_;
  if (has_before_ && before_.days > 0) {
    in.before = before_;
    in.before_from = DateOf(before_first_);
    in.before_to = DateOf(first_ - 1);
  }
  in.months = std::move(months_);
  in.today = today;
  return in;
}

}  // namespace nv::trends
