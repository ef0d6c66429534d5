// The figures of a period of days, drawn from the day tallies: what the page, the CSV files and
// the JSON lines show.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/tally.h"
#include "trends/day_scan.h"

namespace nv::trends {

struct DayRow {
  host::Date date;
  std::string key;  // M/D/YY
  int calls = 0, callers = 0, minutes = 0, doors = 0, messages = 0, downloads = 0, uploads = 0;
  int failed_logins = 0;
  std::array<int, 24> calls_by_hour{};
  const DayTally* tally = nullptr;  // none: no header line named the day
};

// The day's records as NVUSERS.DAT and NVGAMES.DAT would hold them, in record order; read from
// the tally when asked, so a long period does not hold them twice.
std::vector<CallerRecord> CallerRecords(const DayRow& day);
std::vector<DoorRecord> DoorRecords(const DayRow& day);

struct CallerRow {
  std::string name;  // as stored: upper case, without outer blanks
  int calls = 0, minutes = 0, days = 0;
  host::Date first_day, last_day;
  std::string first_time;  // hh:mm of the record of the first day
  int last_minute = -1;    // of the latest call on the last day
};

struct CountRow {
  std::string name;
  int count = 0;
  int days = 0;  // on how many days it was seen (failed-login names)
};

struct Period {
  std::vector<DayRow> days;            // every calendar day, oldest first; none: no dates
  std::vector<CallerRow> top_callers;  // the 20 with most calls
  std::vector<CountRow> doors;         // by times played, most first
  std::vector<CountRow> logs;          // calls by node log, in list order
  std::vector<CountRow> failed_names;  // the 20 names tried most
  int calls = 0, minutes = 0, door_runs = 0, failed_logins = 0;
};

struct PeriodChoice {
  std::optional<host::Date> from, to;
  int last_days = 0;  // the last N days of what is left; 0: all
};

// The calendar days from the oldest to the newest day found, cut by the choice.
Period MakePeriod(const DayScan& scan, const PeriodChoice& choice);

// "hh:mm" of a minute of the day; empty when there is none.
std::string ClockText(int minute);
// YYYY-MM-DD.
std::string IsoDate(const host::Date& date);

}  // namespace nv::trends
