#include "trends/html_page.h"

#include <cstdio>

#include "core/text.h"
#include "trends/escape.h"
#include "trends/svg_chart.h"

namespace nv::trends {

namespace {

std::string Cell(const std::string& html) { return "<td>" + html + "</td>"; }
std::string Cell(int n) { return "<td class=\"n\">" + std::to_string(n) + "</td>"; }

std::string Head(const std::vector<const char*>& names) {
  std::string row = "<tr>";
  for (const char* name : names) row += std::string("<th scope=\"col\">") + name + "</th>";
  return row + "</tr>\n";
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

std::string DaySection(const Period& p, const std::vector<std::string>& labels) {
  Series calls{"calls", {}, false}, callers{"callers", {}, true}, minutes{"minutes", {}, false};
  for (const DayRow& d : p.days) {
    calls.values.push_back(d.calls);
    callers.values.push_back(d.callers);
    minutes.values.push_back(d.minutes);
  }
  return Section("Calls, callers and minutes per day",
                 ColumnChart("Calls and callers per day", labels, {calls, callers}, "number") +
                     ColumnChart("Minutes online per day", labels, {minutes}, "minutes"));
}

std::string HourSection(const Period& p, const std::vector<std::string>& labels) {
  std::vector<std::vector<int>> cells;
  std::vector<int> totals(24, 0);
  for (const DayRow& d : p.days) {
    cells.emplace_back(d.calls_by_hour.begin(), d.calls_by_hour.end());
    for (int h = 0; h < 24; ++h) totals[h] += d.calls_by_hour[h];
  }
  std::vector<std::string> hours;
  for (int h = 0; h < 24; ++h)
    hours.push_back(std::string(h < 10 ? 1 : 0, '0') + std::to_string(h));
  std::string table = "<table>\n<caption>Calls by hour over the period</caption>\n<tr>";
  for (const std::string& h : hours) table += "<th scope=\"col\">" + h + "</th>";
  table += "</tr>\n<tr>";
  for (const int n : totals) table += Cell(n);
  table += "</tr>\n</table>\n";
  return Section("Calls by hour of day",
                 HeatStrip("Calls by day and hour of sign-on", labels, cells, hours) + table);
}

std::string CallerSection(const Period& p) {
  std::string t = "<table>\n<caption>The callers with most calls</caption>\n" +
                  Head({"Caller", "Calls", "Minutes", "Days seen", "First call", "Last call"});
  for (const CallerRow& c : p.top_callers) {
    t += "<tr>" + Cell(HtmlText(c.name)) + Cell(c.calls) + Cell(c.minutes) + Cell(c.days) +
         Cell(When(c.first_day, c.first_time)) + Cell(When(c.last_day, ClockText(c.last_minute))) +
         "</tr>\n";
  }
  return Section("Top " + std::to_string(p.top_callers.size()) + " callers", t + "</table>\n");
}

std::string CountSection(const std::string& heading, const std::string& chart_title,
                         const std::vector<CountRow>& rows, int whole, const char* what) {
  std::vector<std::string> labels;
  std::vector<int> values;
  std::string t =
      "<table>\n<caption>" + chart_title + "</caption>\n" + Head({what, "Times", "Share"});
  for (const CountRow& r : rows) {
    labels.push_back(HtmlText(r.name));
    values.push_back(r.count);
    t +=
        "<tr>" + Cell(HtmlText(r.name)) + Cell(r.count) + Cell(Percent(r.count, whole)) + "</tr>\n";
  }
  if (rows.empty()) return Section(heading, "<p>None in this period.</p>\n");
  return Section(heading, BarChart(chart_title, labels, values, true) + t + "</table>\n");
}

// Counts only: the names tried are often passwords typed into the name field.
std::string FailedSection(const Period& p, const std::vector<std::string>& labels) {
  Series failed{"failed password checks", {}, false};
  for (const DayRow& d : p.days) failed.values.push_back(d.failed_logins);
  return Section("Failed password checks",
                 ColumnChart("Failed password checks per day", labels, {failed}, "checks"));
}

constexpr char kStyle[] =
    "body{font-family:sans-serif;margin:1em 2em;color:#000;background:#fff}"
    "table{border-collapse:collapse;margin:0.5em 0 1.5em}"
    "th,td{border:1px solid #888;padding:2px 6px;text-align:left}"
    "td.n{text-align:right}caption{font-weight:bold;text-align:left}"
    "svg{display:block;margin:0.5em 0;max-width:100%;height:auto}";

}  // namespace

std::string HtmlPage(const Period& p, const std::string& bbs_name, const std::string& made_at) {
  const std::string board = HtmlText(Trim(bbs_name));
  std::string span = "no days";
  if (!p.days.empty()) span = IsoDate(p.days.front().date) + " to " + IsoDate(p.days.back().date);
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + board +
      " trends, " + span + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n<h1>" +
      board + " trends</h1>\n";
  if (p.days.empty()) {
    return page + "<p>The logs hold no days with calls.</p>\n</body>\n</html>\n";
  }
  page += "<p>" + span + ": " + std::to_string(p.days.size()) + " days, " +
          std::to_string(p.calls) + " calls, " + std::to_string(p.minutes) + " minutes online, " +
          std::to_string(p.door_runs) + " door games, " + std::to_string(p.failed_logins) +
          " failed password checks.</p>\n";
  std::vector<std::string> labels;
  for (const DayRow& d : p.days) labels.push_back(IsoDate(d.date));
  page += DaySection(p, labels);
  page += HourSection(p, labels);
  page += CallerSection(p);
  page += CountSection("Door games", "Door games played", p.doors, p.door_runs, "Door");
  page += CountSection("Calls per node log", "Calls by node log", p.logs, p.calls, "Log");
  page += FailedSection(p, labels);
  return page + "<footer><p>Made " + HtmlText(made_at) + ".</p></footer>\n</body>\n</html>\n";
}

}  // namespace nv::trends
