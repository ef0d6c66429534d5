#include "trends/period.h"

#include <algorithm>
#include <climits>

#include "core/failed_check.h"
#include "core/text.h"
#include "core/today_key.h"

namespace nv::trends {

namespace {

constexpr size_t kTopCallers = 20;

bool MoreCount(const CountRow& a, const CountRow& b) {
  return a.count != b.count ? a.count > b.count : a.name < b.name;
}

bool MoreCalls(const CallerRow& a, const CallerRow& b) {
  if (a.calls != b.calls) return a.calls > b.calls;
  if (a.minutes != b.minutes) return a.minutes > b.minutes;
  if (a.name != b.name) return a.name < b.name;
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
  if (choice_.last_days > 0) first_ = std::max(first_, last_ - choice_.last_days + 1);
  if (newest == kNoDay) first_ = 0;  // no days at all
  if (first_ != LLONG_MIN) period_.asked_days = std::max(0LL, last_ - first_ + 1);
  if (newest != kNoDay) period_.newest_held = DateOf(newest);
  figures_.Begin(first_, last_);
}

void PeriodBuilder::FillTo(long long number) {
  for (; next_row_ < number; ++next_row_) {
    DayRow row;
    row.date = DateOf(next_row_);
    row.key = MakeDateKey(row.date);
    period_.days.push_back(row);
  }
}

void PeriodBuilder::AddRecords(const std::vector<CallerRecord>& records, const DayTally& day,
                               long long number, bool in_period, DayRow& row) {
  for (size_t r = 0; r < records.size(); ++r) {
    const CallerRecord& rec = records[r];
    if (rec.calls <= 0) continue;
    const bool failed_check = IsFailedCheck(rec);
    const std::string name(Trim(rec.caller_name));
    auto [it, fresh] = callers_.try_emplace(name + (failed_check ? "\n!" : ""));
    Caller& caller = it->second;
    if (fresh) caller.first_ever = number;
    figures_.Caller(caller.stamps, caller.first_ever == number);
    if (!in_period) continue;
    row.new_callers += caller.first_ever == number ? 1 : 0;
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
    const auto week = static_cast<uint16_t>(std::min<long long>((number - start_) / 7, 65535));
    if (c.weeks.empty() || c.weeks.back().first != week) c.weeks.push_back({week, 0});
    c.weeks.back().second =
        static_cast<uint16_t>(std::min(65535, c.weeks.back().second + rec.calls));
  }
}

void PeriodBuilder::Day(const DayTally& day) {
  const long long number = DayNumber(day.date);
  if (next_row_ == kNoDay) {
    start_ = next_row_ = std::max(first_, number);
    period_.oldest_held = day.date;
  }
  const bool in_period = number >= first_ && number <= last_;
  DayRow row;
  row.date = day.date;
  row.key = MakeDateKey(day.date);
  const std::vector<CallerRecord> records = CallerRecords(day);
  for (const CallerRecord& r : records) {
    row.calls += r.calls;
    row.callers += r.calls > 0 ? 1 : 0;
    row.minutes += r.minutes;
    row.doors += r.doors;
    row.messages += r.messages;
    row.downloads += r.downloads;
    row.uploads += r.uploads;
  }
  const std::vector<DoorRecord> doors = DoorRecords(day);
  int door_runs = 0;
  for (const DoorRecord& door : doors) door_runs += door.times_played;
  figures_.Day(day.date, row.calls, row.minutes, door_runs, row.partial);
  AddRecords(records, day, number, in_period, row);
  if (!in_period) return;
  row.failed_logins = day.failed_logins;
  row.calls_by_hour = day.calls_by_hour;
  for (const DoorRecord& door : doors)
    doors_[std::string(Trim(door.door_name))] += door.times_played;
  period_.door_runs += door_runs;
  for (const auto& [name, times] : day.failed_names) {
    CountRow& f = failed_[name];
    f.name = name;
    f.count += times;
    ++f.days;
  }
  if (by_log_.size() < day.calls_by_log.size()) by_log_.resize(day.calls_by_log.size());
  for (size_t l = 0; l < day.calls_by_log.size(); ++l) by_log_[l] += day.calls_by_log[l];
  period_.calls += row.calls;
  period_.minutes += row.minutes;
  period_.failed_logins += row.failed_logins;
  FillTo(number);
  if (each_day_) each_day_(row, day);
  period_.days.push_back(std::move(row));
  next_row_ = number + 1;
}

Period PeriodBuilder::Finish(const std::vector<std::string>& logs) {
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
  // counts them; the tables show one row per name.
  for (size_t l = 0; l < logs.size(); ++l) {
    const int calls = l < by_log_.size() ? by_log_[l] : 0;
    auto it = std::find_if(p.logs.begin(), p.logs.end(),
                           [&](const CountRow& row) { return row.name == logs[l]; });
    if (it == p.logs.end()) {
      p.logs.push_back({logs[l], calls, 0});
    } else {
      it->count += calls;
    }
  }
  return p;
}

std::vector<CallerRecord> CallerRecords(const DayTally& day) {
  std::vector<CallerRecord> records;
  for (const std::string& bytes : day.tally.caller_file.records) {
    records.push_back(DecodeCaller(bytes));
  }
  return records;
}

std::vector<DoorRecord> DoorRecords(const DayTally& day) {
  std::vector<DoorRecord> records;
  for (const std::string& bytes : day.tally.door_file.records) {
    records.push_back(DecodeDoor(bytes));
  }
  return records;
}

std::string HeldDaysText(const Period& p) {
  if (!p.oldest_held || !p.newest_held) return "The logs hold no days with calls.";
  return "The logs hold no day of this period: they hold " + IsoDate(*p.oldest_held) + " to " +
         IsoDate(*p.newest_held) + ".";
}

std::string ClockText(int minute) {
  if (minute < 0 || minute >= 1440) return "";
  const std::string h = std::to_string(minute / 60), m = std::to_string(minute % 60);
  return (h.size() < 2 ? "0" + h : h) + ":" + (m.size() < 2 ? "0" + m : m);
}

std::string IsoDate(const host::Date& date) {
  const auto two = [](int v) { return std::string(v < 10 ? 1 : 0, '0') + std::to_string(v); };
  return std::to_string(date.year) + "-" + two(date.month) + "-" + two(date.day);
}

host::Date DateOf(long long number) {
  constexpr host::Date kEpoch{1970, 1, 1};
  return *AddDays(kEpoch, number - DayNumber(kEpoch));
}

}  // namespace nv::trends
