#include "trends/html_page.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "core/text.h"
#include "core/today_key.h"
#include "trends/escape.h"
#include "trends/svg_chart.h"

namespace nv::trends {

namespace {

// A chart keeps about this many columns at most, so that it stays readable on a phone: a longer
// period is charted by week, one longer than a year by month.
constexpr size_t kMostDays = 62;
constexpr size_t kMostWeeks = 62;

// The days of one column of the charts: days[from, to).
struct Bucket {
  std::string label;
  size_t from = 0, to = 0;
};

struct Buckets {
  const char* unit;  // "day", "week", "month"
  std::vector<Bucket> list;
};

Buckets BucketsOf(const Period& p) {
  Buckets b{"day", {}};
  const size_t n = p.days.size();
  if (n <= kMostDays) {
    for (size_t i = 0; i < n; ++i) b.list.push_back({IsoDate(p.days[i].date), i, i + 1});
  } else if (n <= 366) {
    b.unit = "week";
    for (size_t i = 0; i < n; i += 7) {
      b.list.push_back({"from " + IsoDate(p.days[i].date), i, std::min(n, i + 7)});
    }
  } else {
    b.unit = "month";
    for (size_t i = 0; i < n;) {
      const host::Date& d = p.days[i].date;
      size_t j = i;
      while (j < n && p.days[j].date.month == d.month && p.days[j].date.year == d.year) ++j;
      b.list.push_back({IsoDate(d).substr(0, 7), i, j});
      i = j;
    }
  }
  return b;
}

std::vector<std::string> Labels(const Buckets& b) {
  std::vector<std::string> labels;
  for (const Bucket& bucket : b.list) labels.push_back(bucket.label);
  return labels;
}

Series Sums(const Period& p, const Buckets& b, const char* name, bool as_line,
            const std::function<int(const DayRow&)>& value) {
  Series s{name, {}, as_line};
  for (const Bucket& bucket : b.list) {
    int sum = 0;
    for (size_t i = bucket.from; i < bucket.to; ++i) sum += value(p.days[i]);
    s.values.push_back(sum);
  }
  return s;
}

std::string Cell(const std::string& html) { return "<td>" + html + "</td>"; }
std::string Cell(int n) { return "<td class=\"n\">" + std::to_string(n) + "</td>"; }

std::string Head(const std::vector<const char*>& names) {
  std::string row = "<tr>";
  for (const char* name : names) row += std::string("<th scope=\"col\">") + name + "</th>";
  return row + "</tr>\n";
}

// A table in a box of its own, which scrolls when the table is wider than the screen.
std::string Table(const std::string& caption, const std::string& rows) {
  return "<div class=\"wide\"><table>\n<caption>" + caption + "</caption>\n" + rows +
         "</table></div>\n";
}

std::string When(const host::Date& day, const std::string& time) {
  std::string when = IsoDate(day);
  if (!time.empty()) when.append(1, ' ').append(HtmlText(time));
  return when;
}

std::string Percent(int part, int whole) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%%", whole ? 100.0 * part / whole : 0.0);
  return text;
}

std::string Section(const std::string& heading, const std::string& body) {
  return "<section>\n<h2>" + heading + "</h2>\n" + body + "</section>\n";
}

std::string Per(const Buckets& b) { return std::string(" per ") + b.unit; }

std::string CallSection(const Period& p, const Buckets& b) {
  const std::vector<std::string> labels = Labels(b);
  const Series calls = Sums(p, b, "calls", false, [](const DayRow& d) { return d.calls; });
  const Series fresh =
      Sums(p, b, "new callers", false, [](const DayRow& d) { return d.new_callers; });
  const Series back = Sums(p, b, "returning callers", false,
                           [](const DayRow& d) { return d.callers - d.new_callers; });
  const Series minutes = Sums(p, b, "minutes", false, [](const DayRow& d) { return d.minutes; });
  Series average{"average minutes per call", {}, true};
  for (size_t i = 0; i < calls.values.size(); ++i) {
    average.values.push_back(calls.values[i] ? minutes.values[i] / calls.values[i] : 0);
  }
  const std::string note =
      b.list.size() == p.days.size()
          ? ""
          : "<p>Callers are counted on each day they called, and summed over the " +
                std::string(b.unit) + ".</p>\n";
  return Section(
      "Calls and callers",
      ColumnChart("Calls" + Per(b), labels, {calls}, "calls") +
          ColumnChart("New and returning callers" + Per(b), labels, {fresh, back}, "callers") +
          note + ColumnChart("Minutes online" + Per(b), labels, {minutes}, "minutes") +
          ColumnChart("Average minutes per call" + Per(b), labels, {average}, "minutes"));
}

std::string ActivitySection(const Period& p, const Buckets& b) {
  return Section(
      "Messages and files",
      ColumnChart("Messages, downloads and uploads" + Per(b), Labels(b),
                  {Sums(p, b, "messages", false, [](const DayRow& d) { return d.messages; }),
                   Sums(p, b, "downloads", false, [](const DayRow& d) { return d.downloads; }),
                   Sums(p, b, "uploads", false, [](const DayRow& d) { return d.uploads; })},
                  "number"));
}

std::string HourSection(const Period& p) {
  static const char* const kWeekdays[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                          "Friday", "Saturday", "Sunday"};
  std::vector<std::vector<int>> cells(7, std::vector<int>(24, 0));
  std::vector<int> totals(24, 0);
  const long long thursday = DayNumber({1970, 1, 1});
  for (const DayRow& d : p.days) {
    const auto weekday = static_cast<size_t>(((DayNumber(d.date) - thursday) % 7 + 7 + 3) % 7);
    for (size_t h = 0; h < 24; ++h) {
      cells[weekday][h] += d.calls_by_hour[h];
      totals[h] += d.calls_by_hour[h];
    }
  }
  std::vector<std::string> hours, rows(kWeekdays, kWeekdays + 7);
  for (int h = 0; h < 24; ++h) {
    hours.push_back(std::string(h < 10 ? 1 : 0, '0') + std::to_string(h));
  }
  std::string table = "<tr>";
  for (const std::string& h : hours) table += "<th scope=\"col\">" + h + "</th>";
  table += "</tr>\n<tr>";
  for (const int n : totals) table += Cell(n);
  table += "</tr>\n";
  return Section("When the board is busy",
                 HeatStrip("Calls by weekday and hour of sign-on", rows, cells, hours, ":00") +
                     Table("Calls by hour over the period", table));
}

std::string CallerSection(const Period& p) {
  std::string t = Head({"Caller", "Calls", "Minutes", "Days seen", "First call", "Last call"});
  std::vector<std::string> names;
  std::vector<std::vector<int>> cells;
  // Weeks of the period, several to a column when there are too many to read.
  const size_t weeks = (p.days.size() + 6) / 7;
  const size_t per_column = (weeks + kMostWeeks - 1) / kMostWeeks;
  std::vector<std::string> columns;
  for (size_t w = 0; w < weeks; w += per_column) columns.push_back(IsoDate(p.days[w * 7].date));
  for (const CallerRow& c : p.top_callers) {
    t += "<tr>" + Cell(HtmlText(c.name)) + Cell(c.calls) + Cell(c.minutes) + Cell(c.days) +
         Cell(When(c.first_day, c.first_time)) + Cell(When(c.last_day, ClockText(c.last_minute))) +
         "</tr>\n";
    names.push_back(HtmlText(c.name));
    cells.emplace_back(columns.size(), 0);
    for (const auto& [week, calls] : c.weeks) {
      if (week / per_column < columns.size()) cells.back()[week / per_column] += calls;
    }
  }
  if (p.top_callers.empty()) return Section("Top callers", "<p>None in this period.</p>\n");
  const std::string chart_title =
      per_column == 1 ? "The top callers' calls per week"
                      : "The top callers' calls per " + std::to_string(per_column) + " weeks";
  return Section("Top " + std::to_string(p.top_callers.size()) + " callers",
                 Table("The callers with most calls", t) +
                     HeatStrip(chart_title, names, cells, columns, " on"));
}

std::string CountSection(const std::string& heading, const std::string& chart_title,
                         const std::vector<CountRow>& rows, int whole, const char* what) {
  std::vector<std::string> labels;
  std::vector<int> values;
  std::string t = Head({what, "Times", "Share"});
  for (const CountRow& r : rows) {
    labels.push_back(HtmlText(r.name));
    values.push_back(r.count);
    t +=
        "<tr>" + Cell(HtmlText(r.name)) + Cell(r.count) + Cell(Percent(r.count, whole)) + "</tr>\n";
  }
  if (rows.empty()) return Section(heading, "<p>None in this period.</p>\n");
  return Section(heading, BarChart(chart_title, labels, values, true) + Table(chart_title, t));
}

// Counts only: the names tried are often passwords typed into the name field.
std::string FailedSection(const Period& p, const Buckets& b) {
  return Section("Failed password checks",
                 ColumnChart("Failed password checks" + Per(b), Labels(b),
                             {Sums(p, b, "failed password checks", false,
                                   [](const DayRow& d) { return d.failed_logins; })},
                             "checks"));
}

// "1 call", "2 calls".
std::string Count(long long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Span(const host::Date& from, const host::Date& to) {
  return from == to ? IsoDate(from) : IsoDate(from) + " to " + IsoDate(to);
}

// The change from `before` to `now` in per cent, as a reader says it.
std::string Change(int now, int before) {
  if (before == 0) return now == 0 ? "no change" : "none before";
  char text[32];
  const double change = 100.0 * (now - before) / before;
  std::snprintf(text, sizeof text, "%+.0f%%", change);
  return std::string(text) == "+0%" || std::string(text) == "-0%" ? "0%" : text;
}

// The daily view's figures beside those of as many days before it.
std::string SummarySection(const Period& p, const PageInput& in) {
  const Totals& now = in.totals;
  const std::string these = Span(p.days.front().date, p.days.back().date);
  const bool has_before = in.before.has_value();
  const Totals before = in.before.value_or(Totals{});
  const long long length = static_cast<long long>(p.days.size());
  std::string rows = "<tr><td></td><th scope=\"col\">" + these + "</th>";
  if (has_before) {
    rows += "<th scope=\"col\">" + Span(in.before_from, in.before_to) +
            "</th><th scope=\"col\">Change</th>";
  }
  rows += "</tr>\n";
  const struct {
    const char* name;
    int now, before;
  } lines[] = {{"Calls", now.calls, before.calls},
               {"Callers", now.callers, before.callers},
               {"New callers", now.new_callers, before.new_callers},
               {"Minutes online", now.minutes, before.minutes},
               {"Door games", now.door_runs, before.door_runs}};
  for (const auto& line : lines) {
    rows += std::string("<tr><th scope=\"row\">") + line.name + "</th>" + Cell(line.now);
    if (has_before) rows += Cell(line.before) + Cell(Change(line.now, line.before));
    rows += "</tr>\n";
  }
  std::string caption = "These " + Count(length, "day", "days");
  std::string after;
  if (has_before) {
    caption += " beside the " + Count(length, "day", "days") + " before";
    if (before.days < length) {
      after = "<p>Of the " + Count(length, "day", "days") + " before, " +
              Count(before.days, "day is", "days are") + " held.</p>\n";
    }
  } else {
    after = "<p>No day before these is held, so there is nothing to compare them with.</p>\n";
  }
  return Section("Summary", Table(caption, rows) + after);
}

constexpr char kStyle[] =
    "body{font-family:sans-serif;margin:1em;color:#000;background:#fff;max-width:80em}"
    "table{border-collapse:collapse;margin:0.5em 0 1.5em}"
    "th,td{border:1px solid #888;padding:2px 6px;text-align:left}"
    "td.n{text-align:right}caption{font-weight:bold;text-align:left}"
    "div.wide{overflow-x:auto;max-width:100%}"
    "h1{font-size:1.5em}h2{border-bottom:2px solid #0072B2}"
    "svg{display:block;margin:0.5em 0;max-width:100%;height:auto}";

}  // namespace

std::string HtmlPage(const Period& p, const PageInput& input, const std::string& bbs_name,
                     const std::string& made_at) {
  const std::string board = HtmlText(Trim(bbs_name));
  std::string span = "no days";
  if (!p.days.empty()) span = IsoDate(p.days.front().date) + " to " + IsoDate(p.days.back().date);
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
      board + " trends, " + span + "</title>\n<style>" + kStyle +
      "</style>\n</head>\n<body>\n<h1>" + board + " trends, " + span + "</h1>\n";
  const std::string foot = "<footer><p>Made " + HtmlText(made_at) + ".</p></footer>\n";
  if (p.days.empty()) {
    return page + "<p>" + HeldDaysText(p) + "</p>\n" + foot + "</body>\n</html>\n";
  }
  page += "<p>" + std::to_string(p.days.size()) + " days, " + std::to_string(p.calls) + " calls, " +
          std::to_string(p.minutes) + " minutes online, " + std::to_string(p.door_runs) +
          " door games, " + std::to_string(p.failed_logins) + " failed password checks.</p>\n";
  // A period that reaches back past the oldest day would otherwise pass for a quiet one.
  if (p.asked_days > static_cast<long long>(p.days.size())) {
    page += "<p>The period is " + std::to_string(p.asked_days) + " days; the logs hold " +
            std::to_string(p.days.size()) + " of these days, from " + IsoDate(p.days.front().date) +
            ".</p>\n";
  }
  page += SummarySection(p, input);
  const Buckets b = BucketsOf(p);
  page += CallSection(p, b);
  page += ActivitySection(p, b);
  page += HourSection(p);
  page += CallerSection(p);
  page += CountSection("Door games", "Door games played", p.doors, p.door_runs, "Door");
  page += CountSection("Calls per node log", "Calls by node log", p.logs, p.calls, "Log");
  page += FailedSection(p, b);
  return page + foot + "</body>\n</html>\n";
}

}  // namespace nv::trends
