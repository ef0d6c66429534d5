/*
 * Turns tallied figures into text for other programs: one JSON object per day, and a set of CSV
 * tables for a whole period. Everything is built in memory and returned as strings with their file
 * names; nothing is written to disk here. Names from the logs go through JsonText or CsvText
 * before they are joined, because the joining helpers add only separators and line ends. The
 * functions share no state, so they may be called in any order.
 */
#include "trends/exports.h"

#include "core/text.h"
#include "trends/escape.h"

namespace nv::trends {

namespace {

// Drops spaces at the end only, so leading ones stay: "AB  " has its last other character at 1 and
// keeps 2 characters. A text that is empty or all spaces gives npos, which must become length 0.
std::string RightTrimmed(std::string_view text) {
  const size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

// The name is put between quotes unescaped, so it must be a plain literal without quotes or
// backslashes.
std::string Number(const char* name, int value) {
  return std::string("\"") + name + "\":" + std::to_string(value);
}

std::string CallerJson(const CallerRecord& r) {
  return "{\"name\":" + JsonText(Trim(r.caller_name)) +
         ",\"from\":" + JsonText(Trim(r.calling_from)) +
         ",\"first_time\":" + JsonText(Trim(r.first_time)) + "," + Number("minutes", r.minutes) +
         "," + Number("calls", r.calls) + "," + Number("doors", r.doors) + "," +
         Number("messages", r.messages) + "," + Number("downloads", r.downloads) + "," +
         Number("uploads", r.uploads) + "," + Number("client", r.client_flag) + "}";
}

// Joins the fields as they stand. A field that may hold a comma or a quote must have gone through
// CsvText first, or the columns shift.
std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) line += (i ? "," : "") + fields[i];
  return line + "\r\n";
}

// An empty time leaves the date alone, with no space after it.
std::string Call(const host::Date& day, std::string_view time) {
  std::string call = IsoDate(day);
  if (!time.empty()) call.append(1, ' ').append(time);
  return call;
}

}  // namespace

// The totals come from `d` and the record lists from `day`, and nothing here checks that both
// describe the same date: the caller must pair them.
std::string JsonLine(const DayRow& d, const history::Day& day) {
  std::string out = "{\"date\":\"";
  out += IsoDate(d.date) + "\",\"key\":" + JsonText(d.key) + "," + Number("calls", d.calls) + "," +
         Number("callers", d.callers) + "," + Number("new_callers", d.new_callers) + "," +
         Number("minutes", d.minutes) + "," + Number("doors", d.doors) + "," +
         Number("messages", d.messages) + "," + Number("downloads", d.downloads) + "," +
         Number("uploads", d.uploads) + "," + Number("failed_logins", d.failed_logins) +
         ",\"calls_by_hour\":[";
  for (size_t h = 0; h < 24; ++h) {
    if (h) out += ',';
    out += std::to_string(d.calls_by_hour[h]);
  }
  out += "],\"caller_records\":[";
  const std::vector<CallerRecord>& callers = day.callers;
  for (size_t i = 0; i < callers.size(); ++i) {
    if (i) out += ',';
    out += CallerJson(callers[i]);
  }
  out += "],\"door_records\":[";
  const std::vector<DoorRecord>& doors = day.doors;
  for (size_t i = 0; i < doors.size(); ++i) {
    out += std::string(i ? "," : "") + "{\"name\":" + JsonText(RightTrimmed(doors[i].door_name)) +
           "," + Number("played", doors[i].times_played) + "}";
  }
  // The only raw line break is this last one, since JsonText escapes those inside names; a reader
  // can therefore split the output by lines.
  return out + "]}\n";
}

// A period with no rows still gives all six files, each with just its header line.
std::vector<CsvFile> CsvFiles(const Period& p) {
  std::vector<CsvFile> files;
  std::string days = CsvLine({"date", "key", "calls", "callers", "new_callers", "minutes", "doors",
                              "messages", "downloads", "uploads", "failed_logins"});
  std::string hours = "date";
  // Pads to two digits, h00 to h23. The rows below write one number per element of calls_by_hour,
  // which must stay at 24 to match.
  for (int h = 0; h < 24; ++h) hours += ",h" + std::string(h < 10 ? "0" : "") + std::to_string(h);
  hours += "\r\n";
  for (const DayRow& d : p.days) {
    days +=
        CsvLine({IsoDate(d.date), d.key, std::to_string(d.calls), std::to_string(d.callers),
                 std::to_string(d.new_callers), std::to_string(d.minutes), std::to_string(d.doors),
                 std::to_string(d.messages), std::to_string(d.downloads), std::to_string(d.uploads),
                 std::to_string(d.failed_logins)});
    hours += IsoDate(d.date);
    for (const int n : d.calls_by_hour) hours.append(1, ',').append(std::to_string(n));
    hours += "\r\n";
  }
  files.push_back({"days.csv", days});
  files.push_back({"hours.csv", hours});

  std::string callers = CsvLine(
      {"caller", "failed_check", "calls", "minutes", "days_seen", "first_call", "last_call"});
  for (const CallerRow& c : p.callers) {
    callers += CsvLine({c.name.empty() ? "(no name)" : CsvText(c.name), c.failed_check ? "1" : "0",
                        std::to_string(c.calls), std::to_string(c.minutes), std::to_string(c.days),
                        CsvText(Call(c.first_day, c.first_time)),
                        CsvText(Call(c.last_day, ClockText(c.last_minute)))});
  }
  files.push_back({"callers.csv", callers});

  std::string doors = CsvLine({"door", "times_played", "share_percent"});
  for (const CountRow& d : p.doors) {
    // Multiplying by 100.0 first keeps the division from being done in integers: 3 of 8 runs gives
    // 37.5. No runs at all gives 0 instead of a division by zero. Rounded shares need not add up
    // to 100: three doors with one run each show 33.3.
    const double share = p.door_runs > 0 ? 100.0 * d.count / p.door_runs : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", share);
    doors += CsvLine({CsvText(d.name), std::to_string(d.count), text});
  }
  files.push_back({"doors.csv", doors});

  std::string logs = CsvLine({"log", "calls"});
  for (const CountRow& l : p.logs) logs += CsvLine({CsvText(l.name), std::to_string(l.count)});
  files.push_back({"logs.csv", logs});

  std::string failed = CsvLine({"name_tried", "times", "days"});
  for (const CountRow& f : p.failed_names) {
    failed += CsvLine({CsvText(f.name), std::to_string(f.count), std::to_string(f.days)});
  }
  files.push_back({"failed_logins.csv", failed});
  return files;
}

}  // namespace nv::trends
