/*
 * Turns days handed over oldest first into the rows, callers, doors, logs and totals of the chosen
 * period. Begin fixes the bounds from the newest day, Add counts a day, and Finish fills up the
 * last rows, sorts and moves the result out, so a new round starts with Begin. Days of the logs
 * pass through StoredDay and then take the same path as those of the history. Days outside the
 * bounds still reach the callers' first-ever days and the page's figures, but get no row.
 */
#include "trends/period.h"

#include <algorithm>
#include <climits>

#include "core/failed_check.h"
#include "core/text.h"
#include "core/today_key.h"

namespace nv::trends {

namespace {

constexpr size_t kTopCallers = 20;

// Equal counts fall back to the name, because the rows come out of unordered maps, whose order is
// not fixed.
bool MoreCount(const CountRow& a, const CountRow& b) {
  return a.count != b.count ? a.count > b.count : a.name < b.name;
}

bool MoreCalls(const CallerRow& a, const CallerRow& b) {
  if (a.calls != b.calls) return a.calls > b.calls;
  if (a.minutes != b.minutes) return a.minutes > b.minutes;
  if (a.name != b.name) return a.name < b.name;
  // A name can have two rows, one of them for failed checks; this keeps their order fixed.
  return a.failed_check < b.failed_check;
}

}  // namespace

PeriodBuilder::PeriodBuilder(const PeriodChoice& choice, EachDay each_day)
    : choice_(choice), each_day_(std::move(each_day)) {}

void PeriodBuilder::Begin(long long newest) {
  period_ = Period{};
  callers_.clear();
  doors_.clear();
  failed_.clear();
  by_log_.clear();
  next_row_ = kNoDay;
  start_ = kNoDay;
  first_ = LLONG_MIN;
  last_ = newest;
  if (choice_.to) last_ = std::min(last_, DayNumber(*choice_.to));
  if (choice_.from) first_ = DayNumber(*choice_.from);
  // Both limits may be set, and the later start wins: with last_ = 100 and 7 days the first is 94,
  // unless `from` is later.
  if (choice_.last_days > 0) first_ = std::max(first_, last_ - choice_.last_days + 1);
  if (newest == kNoDay) first_ = 0;  // no days at all
  if (first_ != LLONG_MIN) period_.asked_days = std::max(0LL, last_ - first_ + 1);
  if (newest != kNoDay) period_.newest_held = DateOf(newest);
  figures_.Begin(first_, last_);
}

// Adds rows of zeros for the days from next_row_ up to but not including `number`, so that days
// without calls keep their place in the series.
void PeriodBuilder::FillTo(long long number) {
  for (; next_row_ < number; ++next_row_) {
    DayRow row;
    row.date = DateOf(next_row_);
    row.key = MakeDateKey(row.date);
    period_.days.push_back(row);
  }
}

void PeriodBuilder::AddRecords(const history::Day& day, long long number, bool in_period,
                               DayRow& row) {
  const std::vector<CallerRecord>& records = day.callers;
  for (size_t r = 0; r < records.size(); ++r) {
    const CallerRecord& rec = records[r];
    if (rec.calls <= 0) continue;
    const bool failed_check = IsFailedCheck(rec);
    const std::string name(Trim(rec.caller_name));
    // The suffix gives failed checks under a name an entry of their own, apart from the caller
    // with that name.
    auto [it, fresh] = callers_.try_emplace(name + (failed_check ? "\n!" : ""));
    Caller& caller = it->second;
    // Days come oldest first, so the day that creates the entry is the caller's first.
    if (fresh) caller.first_ever = number;
    figures_.Caller(caller.stamps, caller.first_ever == number);
    row.new_callers += caller.first_ever == number ? 1 : 0;
    // Entries made outside the period keep row.days at 0, by which Finish leaves them out.
    if (!in_period) continue;
    CallerRow& c = caller.row;
    if (c.days == 0) {
      c.name = name;
      c.failed_check = failed_check;
      c.first_day = day.date;
      c.first_time = std::string(Trim(rec.first_time));
    }
    c.calls += rec.calls;
    c.minutes += rec.minutes;
    ++c.days;
    c.last_day = day.date;
    c.last_minute = r < day.last_minute.size() ? day.last_minute[r] : -1;
    // Weeks count from start_: 13 days after it gives 13 / 7 = week 1. The week and its calls are
    // both capped at 65535 to fit 16 bits.
    const auto week = static_cast<uint16_t>(std::min<long long>((number - start_) / 7, 65535));
    if (c.weeks.empty() || c.weeks.back().first != week) c.weeks.push_back({week, 0});
    c.weeks.back().second =
        static_cast<uint16_t>(std::min(65535, c.weeks.back().second + rec.calls));
  }
}

void PeriodBuilder::Day(const DayTally& day) { Add(StoredDay(day)); }

int PeriodBuilder::Add(const history::Day& day) {
  const long long number = DayNumber(day.date);
  if (next_row_ == kNoDay) {
    // Rows begin at the later of the two: with first_ = 100, an oldest day of 90 gives 100 and one
    // of 105 gives 105. Without a first day, LLONG_MIN loses to the day itself.
    start_ = next_row_ = std::max(first_, number);
    period_.oldest_held = day.date;
  }
  const bool in_period = number >= first_ && number <= last_;
  DayRow row;
  row.date = day.date;
  row.key = MakeDateKey(day.date);
  row.partial = day.partial;
  const history::DaySums sums = history::SumsOf(day);
  row.calls = sums.calls;
  row.callers = sums.callers;
  row.minutes = sums.minutes;
  row.doors = sums.doors;
  row.messages = sums.messages;
  row.downloads = sums.downloads;
  row.uploads = sums.uploads;
  int door_runs = 0;
  for (const DoorRecord& door : day.doors) door_runs += door.times_played;
  // Must run before AddRecords, which passes this day's callers on to figures_ and relies on its
  // month and stretch being set.
  figures_.Day(day.date, row.calls, row.minutes, door_runs, row.partial);
  AddRecords(day, number, in_period, row);
  if (!in_period) return row.new_callers;
  row.failed_logins = day.failed_logins;
  row.calls_by_hour = day.calls_by_hour;
  for (const DoorRecord& door : day.doors)
    doors_[std::string(Trim(door.door_name))] += door.times_played;
  period_.door_runs += door_runs;
  for (const auto& [name, times] : day.failed_names) {
    CountRow& f = failed_[name];
    f.name = name;
    f.count += times;
    ++f.days;
  }
  // Named, not bound: clang (the fuzz build) lets no lambda capture a structured binding.
  for (const auto& entry : day.calls_by_log) {
    const std::string& log = entry.first;
    const int calls = entry.second;
    auto it = std::find_if(by_log_.begin(), by_log_.end(),
                           [&](const auto& seen) { return seen.first == log; });
    if (it == by_log_.end()) {
      by_log_.emplace_back(log, calls);
    } else {
      it->second += calls;
    }
  }
  period_.calls += row.calls;
  period_.minutes += row.minutes;
  period_.failed_logins += row.failed_logins;
  // The gap before this day is filled first, so that the rows stay in calendar order without
  // holes.
  FillTo(number);
  if (each_day_) each_day_(row, day);
  const int fresh = row.new_callers;
  period_.days.push_back(std::move(row));
  next_row_ = number + 1;
  return fresh;
}

Period PeriodBuilder::Finish(const std::vector<std::string>& logs) {
  // Rows run on to last_ when the last days had no calls; when next_row_ is already past it,
  // nothing is added.
  if (next_row_ != kNoDay) FillTo(last_ + 1);
  Period p = std::move(period_);
  for (auto& [key, caller] : callers_) {
    if (caller.row.days > 0) p.callers.push_back(std::move(caller.row));
  }
  std::sort(p.callers.begin(), p.callers.end(), MoreCalls);
  for (const CallerRow& c : p.callers) {
    if (p.top_callers.size() == kTopCallers) break;
    if (!c.name.empty() && !c.failed_check) p.top_callers.push_back(c);
  }
  for (const auto& [name, count] : doors_) p.doors.push_back({name, count, 0});
  std::sort(p.doors.begin(), p.doors.end(), MoreCount);
  for (auto& [name, row] : failed_) p.failed_names.push_back(row);
  std::sort(p.failed_names.begin(), p.failed_names.end(), MoreCount);
  // A log named twice in the list is read twice, and its calls count twice, as the daily run
  // counts them; the tables show one row per name: the list's logs, then any log of a day of the
  // history that the list no longer names.
  const auto calls_of = [&](const std::string& log) {
    auto it = std::find_if(by_log_.begin(), by_log_.end(),
                           [&](const auto& seen) { return seen.first == log; });
    return it == by_log_.end() ? 0 : it->second;
  };
  const auto listed = [&](const std::string& log) {
    return std::any_of(p.logs.begin(), p.logs.end(),
                       [&](const CountRow& row) { return row.name == log; });
  };
  for (const std::string& log : logs) {
    if (!listed(log)) p.logs.push_back({log, calls_of(log), 0});
  }
  for (const auto& [log, calls] : by_log_) {
    // A log outside the list gets a row only if it has calls, while a listed one is shown even
    // with 0.
    if (!listed(log) && calls > 0) p.logs.push_back({log, calls, 0});
  }
  return p;
}

history::Day StoredDay(const DayTally& day) {
  history::Day stored;
  stored.date = day.date;
  for (const std::string& bytes : day.tally.caller_file.records) {
    stored.callers.push_back(DecodeCaller(bytes));
  }
  stored.partial = !day.whole;
  stored.last_minute = day.last_minute;
  // Keeps one minute per caller record; those without a known minute hold -1.
  stored.last_minute.resize(stored.callers.size(), -1);
  for (const std::string& bytes : day.tally.door_file.records) {
    stored.doors.push_back(DecodeDoor(bytes));
  }
  stored.calls_by_hour = day.calls_by_hour;
  stored.failed_logins = day.failed_logins;
  stored.failed_names.assign(day.failed_names.begin(), day.failed_names.end());
  std::sort(stored.failed_names.begin(), stored.failed_names.end());
  for (size_t l = 0; l < day.calls_by_log.size(); ++l) {
    // Without a name for position l, the number itself is used, such as "2".
    const std::string name =
        day.log_names && l < day.log_names->size() ? (*day.log_names)[l] : std::to_string(l);
    stored.calls_by_log.emplace_back(name, day.calls_by_log[l]);
  }
  return stored;
}

std::string HeldDaysText(const Period& p) {
  if (!p.oldest_held || !p.newest_held) return "The logs hold no days with calls.";
  return "The logs hold no day of this period: they hold " + IsoDate(*p.oldest_held) + " to " +
         IsoDate(*p.newest_held) + ".";
}

std::string ClockText(int minute) {
  if (minute < 0 || minute >= 1440) return "";
  // 65 gives 1 and 5, padded to 01:05; 1440 would be 24:00 and is refused above.
  const std::string h = std::to_string(minute / 60), m = std::to_string(minute % 60);
  return (h.size() < 2 ? "0" + h : h) + ":" + (m.size() < 2 ? "0" + m : m);
}

std::string IsoDate(const host::Date& date) {
  const auto two = [](int v) { return std::string(v < 10 ? 1 : 0, '0') + std::to_string(v); };
  return std::to_string(date.year) + "-" + two(date.month) + "-" + two(date.day);
}

host::Date DateOf(long long number) {
  constexpr host::Date kEpoch{1970, 1, 1};
  // Counting from a known date makes this the inverse of DayNumber, whatever day DayNumber counts
  // from.
  return *AddDays(kEpoch, number - DayNumber(kEpoch));
}

}  // namespace nv::trends
