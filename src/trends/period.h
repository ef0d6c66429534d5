// The figures of a period of days, gathered from the day tallies as the reading hands them over:
// what the page and the CSV files show. A day's tally is let go once it is counted, so memory
// holds the period's days and one row per caller, whatever the size of the logs.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/tally.h"
#include "history/day.h"
#include "trends/day_scan.h"
#include "trends/page_input.h"

namespace nv::trends {

struct DayRow {
  host::Date date;
  std::string key;  // M/D/YY
  int calls = 0, callers = 0, new_callers = 0, minutes = 0, doors = 0, messages = 0, downloads = 0,
      uploads = 0;
  int failed_logins = 0;
  std::array<int, 24> calls_by_hour{};
  bool partial = false;  // held only in part: its beginning cut by a trim
};

struct CallerRow {
  std::string name;  // as stored: upper case, without outer blanks; empty for a line without one
  bool failed_check = false;  // the record of a failed password check (the name tried)
  int calls = 0, minutes = 0, days = 0;
  host::Date first_day, last_day;
  std::string first_time;  // hh:mm of the record of the first day
  int last_minute = -1;    // of the latest call on the last day
  // Calls by week of the period (week 0 begins on its first day), only the weeks with calls.
  std::vector<std::pair<uint16_t, uint16_t>> weeks;
};

struct CountRow {
  std::string name;
  int count = 0;
  int days = 0;  // on how many days it was seen (failed-login names)
};

struct Period {
  std::vector<DayRow> days;            // every calendar day, oldest first; none: no dates
  std::vector<CallerRow> callers;      // every caller of the period, most calls first
  std::vector<CallerRow> top_callers;  // the 20 with most calls that have a name, no failed check
  std::vector<CountRow> doors;         // by times played, most first
  std::vector<CountRow> logs;          // calls by node log, in list order
  std::vector<CountRow> failed_names;  // by times tried, most first
  int calls = 0, minutes = 0, door_runs = 0, failed_logins = 0;
  // The calendar days the choice spans (0: from the oldest day on), and the oldest and newest
  // days the logs hold, so that a period beyond them can say what the logs have.
  long long asked_days = 0;
  std::optional<host::Date> oldest_held, newest_held;
};

struct PeriodChoice {
  std::optional<host::Date> from, to;
  int last_days = 0;  // the last N days of what is left; 0: all
};

// The calendar days from the oldest to the newest day found, cut by the choice. Each day of the
// period also goes to `each_day` as it is counted, with its records (the JSON lines are made so).
class PeriodBuilder : public DaySink {
 public:
  using EachDay = std::function<void(const DayRow&, const history::Day&)>;
  PeriodBuilder(const PeriodChoice& choice, EachDay each_day = {});

  void Begin(long long newest) override;
  void Day(const DayTally& day) override;
  // A day from the logs or the history, oldest first; the result is its callers with no call on
  // any day counted before.
  int Add(const history::Day& day);
  // The period, once the reading has ended; `logs` are the names the reading read.
  Period Finish(const std::vector<std::string>& logs);
  // The page's figures beside the period, once the reading has ended; `today` is in progress.
  PageInput Page(const host::Date& today) { return figures_.Finish(today); }

 private:
  struct Caller {
    CallerRow row;
    long long first_ever = 0;  // the first day of a call in all the logs read
    CallerStamps stamps;
  };
  void AddRecords(const history::Day& day, long long number, bool in_period, DayRow& row);
  void FillTo(long long number);

  PeriodChoice choice_;
  EachDay each_day_;
  long long first_ = 0, last_ = -1;  // the period's days; empty when first_ > last_
  long long next_row_ = kNoDay;
  long long start_ = kNoDay;  // the period's first day
  Period period_;
  PageFigures figures_;
  std::unordered_map<std::string, Caller> callers_;  // by name and kind
  std::unordered_map<std::string, int> doors_;
  std::unordered_map<std::string, CountRow> failed_;
  std::vector<std::pair<std::string, int>> by_log_;  // calls by log name, first seen first
};

// A day of the logs as the history keeps it.
history::Day StoredDay(const DayTally& day);

// For a period that holds none of the days the logs hold: which days they hold.
std::string HeldDaysText(const Period& period);

// "hh:mm" of a minute of the day; empty when there is none.
std::string ClockText(int minute);
// YYYY-MM-DD.
std::string IsoDate(const host::Date& date);
// The date of a DayNumber.
host::Date DateOf(long long number);

}  // namespace nv::trends
