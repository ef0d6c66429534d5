#include "trends/period.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "core/text.h"
#include "core/today_key.h"

namespace nv::trends {

namespace {

constexpr size_t kTopCallers = 20;
constexpr size_t kTopNames = 20;

DayRow RowOf(const host::Date& date, const DayTally* tally) {
  DayRow row;
  row.date = date;
  row.key = MakeDateKey(date);
  if (!tally) return row;
  row.tally = tally;
  for (const std::string& bytes : tally->program.tally.caller_file.records) {
    const CallerRecord r = DecodeCaller(bytes);
    row.calls += r.calls;
    row.callers += r.calls > 0 ? 1 : 0;
    row.minutes += r.minutes;
    row.doors += r.doors;
    row.messages += r.messages;
    row.downloads += r.downloads;
    row.uploads += r.uploads;
  }
  row.failed_logins = tally->failed_logins;
  row.calls_by_hour = tally->calls_by_hour;
  return row;
}

template <typename Less>
void KeepTop(std::vector<CountRow>& rows, size_t top, Less less) {
  std::stable_sort(rows.begin(), rows.end(), less);
  if (rows.size() > top) rows.resize(top);
}

bool MoreCount(const CountRow& a, const CountRow& b) {
  return a.count != b.count ? a.count > b.count : a.name < b.name;
}

void AddCallers(Period& p) {
  std::unordered_map<std::string, CallerRow> callers;
  for (size_t i = 0; i < p.days.size(); ++i) {
    const DayRow& day = p.days[i];
    const std::vector<CallerRecord> records = CallerRecords(day);
    for (size_t r = 0; r < records.size(); ++r) {
      const CallerRecord& rec = records[r];
      if (rec.calls <= 0) continue;
      const std::string name(Trim(rec.caller_name));
      CallerRow& row = callers[name];
      if (row.days == 0) {
        row.name = name;
        row.first_day = day.date;
        row.first_time = std::string(Trim(rec.first_time));
      }
      row.calls += rec.calls;
      row.minutes += rec.minutes;
      ++row.days;
      row.last_day = day.date;
      const std::vector<int>& last = p.days[i].tally->last_minute;
      row.last_minute = r < last.size() ? last[r] : -1;
    }
  }
  for (auto& [name, row] : callers) p.top_callers.push_back(row);
  std::sort(p.top_callers.begin(), p.top_callers.end(), [](const CallerRow& a, const CallerRow& b) {
    if (a.calls != b.calls) return a.calls > b.calls;
    if (a.minutes != b.minutes) return a.minutes > b.minutes;
    return a.name < b.name;
  });
  if (p.top_callers.size() > kTopCallers) p.top_callers.resize(kTopCallers);
}

void AddCounts(Period& p, const DayScan& scan) {
  std::map<std::string, int> doors;
  std::map<std::string, CountRow> names;
  std::vector<int> by_log(scan.logs.size(), 0);
  for (size_t i = 0; i < p.days.size(); ++i) {
    for (const DoorRecord& door : DoorRecords(p.days[i])) {
      doors[std::string(Trim(door.door_name))] += door.times_played;
      p.door_runs += door.times_played;
    }
    if (!p.days[i].tally) continue;
    for (const auto& [name, times] : p.days[i].tally->failed_names) {
      CountRow& row = names[name];
      row.name = name;
      row.count += times;
      ++row.days;
    }
    const std::vector<int>& calls = p.days[i].tally->calls_by_log;
    for (size_t l = 0; l < calls.size() && l < by_log.size(); ++l) by_log[l] += calls[l];
  }
  for (const auto& [name, count] : doors) p.doors.push_back({name, count, 0});
  KeepTop(p.doors, p.doors.size(), MoreCount);
  for (auto& [name, row] : names) p.failed_names.push_back(row);
  KeepTop(p.failed_names, kTopNames, MoreCount);
  // A log named twice in the list is read twice, and its calls count twice, as the daily run
  // counts them; the page shows one row per name.
  for (size_t l = 0; l < scan.logs.size(); ++l) {
    auto it = std::find_if(p.logs.begin(), p.logs.end(),
                           [&](const CountRow& row) { return row.name == scan.logs[l]; });
    if (it == p.logs.end()) {
      p.logs.push_back({scan.logs[l], by_log[l], 0});
    } else {
      it->count += by_log[l];
    }
  }
}

}  // namespace

std::vector<CallerRecord> CallerRecords(const DayRow& day) {
  std::vector<CallerRecord> records;
  if (!day.tally) return records;
  for (const std::string& bytes : day.tally->program.tally.caller_file.records) {
    records.push_back(DecodeCaller(bytes));
  }
  return records;
}

std::vector<DoorRecord> DoorRecords(const DayRow& day) {
  std::vector<DoorRecord> records;
  if (!day.tally) return records;
  for (const std::string& bytes : day.tally->program.tally.door_file.records) {
    records.push_back(DecodeDoor(bytes));
  }
  return records;
}

Period MakePeriod(const DayScan& scan, const PeriodChoice& choice) {
  Period p;
  if (scan.days.empty()) return p;
  long long first = scan.days.begin()->first;
  long long last = scan.days.rbegin()->first;
  if (choice.from) first = std::max(first, DayNumber(*choice.from));
  if (choice.to) last = std::min(last, DayNumber(*choice.to));
  if (choice.last_days > 0) first = std::max(first, last - choice.last_days + 1);
  if (first > last) return p;
  const auto& [number, tally] = *scan.days.begin();
  const host::Date oldest = *AddDays(tally->date, first - number);
  for (long long n = first; n <= last; ++n) {
    const auto it = scan.days.find(n);
    const DayTally* tally = it == scan.days.end() ? nullptr : it->second.get();
    p.days.push_back(RowOf(*AddDays(oldest, n - first), tally));
    p.calls += p.days.back().calls;
    p.minutes += p.days.back().minutes;
    p.failed_logins += p.days.back().failed_logins;
  }
  AddCallers(p);
  AddCounts(p, scan);
  return p;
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

}  // namespace nv::trends
