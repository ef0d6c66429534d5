/*
 * Turns a period's figures into one HTML page held in a string, with its style sheet inside.
 * HtmlPage groups the days into buckets once, so that the charts over time share the same columns,
 * and then appends the sections in reading order. The chart sections hand their numbers to Figure,
 * which draws them at two widths and folds a table of them underneath. The small helpers join
 * strings without escaping, so names of callers, doors and logs must go through HtmlText before
 * they reach one. The sections built from days need at least one day, and HtmlPage returns before
 * them when there is none.
 */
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
// period is charted by week, one longer than a year by month. The top callers' map keeps fewer.
constexpr size_t kMostDays = 62;
// Limits for the columns of the callers' map, not for the weeks it covers: CallerSection puts
// several weeks into a column to stay within them.
constexpr size_t kMostWeeksWide = 26, kMostWeeksNarrow = 8;

// Shown to the reader as they stand, in brackets after a column's name; SummarySection uses the
// first in its caption too.
constexpr char kSoFar[] = "so far";
constexpr char kPartial[] = "partial";

// The days of one column of the charts: days[from, to), and its mark when it is not whole.
struct Bucket {
  std::string label;  // under the column: a date, or a month
  std::string name;   // in a table's row: "2026-12-07", "the week from 2026-12-07"
  // Indexes into Period::days, with `to` one past the last day, so a bucket is valid only for the
  // period it was made from.
  size_t from = 0, to = 0;
  std::string mark;
};

struct Buckets {
  const char* unit;  // "day", "week", "month"
  std::vector<Bucket> list;
};

// A day still running wins over a partial one, so a column that has both is marked "so far" only.
std::string MarkOf(bool so_far, bool partial) { return so_far ? kSoFar : partial ? kPartial : ""; }

// Picks the column width from the number of days held, not from the number asked for. 62 days give
// 62 columns, 100 days give 15 weeks of which the last has 2 days, and 367 days go by month. The
// buckets follow each other without gap or overlap, so their sums add up to the whole period.
Buckets BucketsOf(const Period& p, const host::Date& today) {
  Buckets b{"day", {}};
  const size_t n = p.days.size();
  const auto add = [&](std::string label, std::string name, size_t from, size_t to) {
    // One unfinished or partial day is enough to mark the whole column, since its sum is then too
    // low.
    bool so_far = false, partial = false;
    for (size_t i = from; i < to; ++i) {
      so_far = so_far || p.days[i].date == today;
      partial = partial || p.days[i].partial;
    }
    b.list.push_back({std::move(label), std::move(name), from, to, MarkOf(so_far, partial)});
  };
  if (n <= kMostDays) {
    for (size_t i = 0; i < n; ++i) add(IsoDate(p.days[i].date), IsoDate(p.days[i].date), i, i + 1);
  } else if (n <= 366) {
    b.unit = "week";
    // Weeks are runs of seven rows counted from the period's first day, whatever weekday that is.
    // std::min keeps the last one inside the list.
    for (size_t i = 0; i < n; i += 7) {
      const std::string from = IsoDate(p.days[i].date);
      add(from, "the week from " + from, i, std::min(n, i + 7));
    }
  } else {
    b.unit = "month";
    // The index moves only through j, which starts at i and passes at least that day, so the loop
    // always ends. A period that starts or ends within a month gives a column with just the days
    // it has, and that alone doesn't mark it.
    for (size_t i = 0; i < n;) {
      const host::Date& d = p.days[i].date;
      size_t j = i;
      while (j < n && p.days[j].date.month == d.month && p.days[j].date.year == d.year) ++j;
      add(IsoDate(d).substr(0, 7), IsoDate(d).substr(0, 7), i, j);
      i = j;
    }
  }
  return b;
}

// Keeps the order of the buckets: ColumnsOf, NamesOf and Sums must agree index by index, as the
// charts and tables match them by position.
std::vector<Column> ColumnsOf(const Buckets& b) {
  std::vector<Column> columns;
  for (const Bucket& bucket : b.list) columns.push_back({bucket.label, bucket.mark});
  return columns;
}

// Adds up `value` over the days of each bucket, giving one number per bucket. For callers this
// counts a person once for each day they called, which DailySection tells the reader. `many` and
// `one` are the plural and singular names of what is counted.
Series Sums(const Period& p, const Buckets& b, const char* many, const char* one,
            const std::function<int(const DayRow&)>& value) {
  Series s{many, one, {}};
  for (const Bucket& bucket : b.list) {
    int sum = 0;
    for (size_t i = bucket.from; i < bucket.to; ++i) sum += value(p.days[i]);
    s.values.push_back(sum);
  }
  return s;
}

// Takes ready HTML, so a name must be escaped by the one who calls it. The overload for numbers
// below needs no escaping and gets the class that aligns it right.
std::string Cell(const std::string& html) { return "<td>" + html + "</td>"; }
std::string Cell(int n) { return "<td class=\"n\">" + std::to_string(n) + "</td>"; }

// The names go in unescaped; the callers here pass fixed words, hours and dates.
std::string Head(const std::vector<std::string>& names) {
  std::string row = "<tr>";
  for (const std::string& name : names) row += "<th scope=\"col\">" + name + "</th>";
  return row + "</tr>\n";
}

// A table in a box of its own, which scrolls when the table is wider than the screen.
std::string Table(const std::string& caption, const std::string& rows) {
  return "<div class=\"wide\"><table>\n<caption>" + caption + "</caption>\n" + rows +
         "</table></div>\n";
}

// A chart's numbers, folded away under it.
std::string Numbers(const std::string& table) {
  return "<details><summary>The numbers</summary>\n" + table + "</details>\n";
}

// A chart drawn for a wide screen and for a phone (the style shows the one that fits), its
// numbers under it.
std::string Figure(const std::string& title, const std::function<std::string(int)>& draw,
                   const std::string& table) {
  // `draw` is called once for each width, which lets a section return a chart of another shape for
  // the phone, as HourSection and CallerSection do. Both drawings are in the page, and the media
  // rule in kStyle hides one of them.
  return "<h3>" + title + "</h3>\n<div class=\"big\">" + draw(kWideChart) +
         "</div>\n<div class=\"small\">" + draw(kNarrowChart) + "</div>\n" + Numbers(table);
}

// The rows of a column chart's numbers: each column's name, its mark, its values.
std::string SeriesTable(const std::string& caption, const std::string& first,
                        const std::vector<std::string>& names, const std::vector<Column>& columns,
                        const std::vector<Series>& series) {
  // The heading row has the title of the name column first and then one column per series, the
  // same order in which the cells are added below.
  std::vector<std::string> head{first};
  for (const Series& s : series) head.push_back(s.name);
  std::string rows = Head(head);
  for (size_t i = 0; i < columns.size(); ++i) {
    const std::string mark = columns[i].mark.empty() ? "" : " (" + columns[i].mark + ")";
    // `names` is read without a check and must be at least as long as `columns`. A series that is
    // too short is filled up with zeros instead, so that each row keeps its full number of cells.
    rows += "<tr><th scope=\"row\">" + names[i] + mark + "</th>";
    for (const Series& s : series) rows += Cell(i < s.values.size() ? s.values[i] : 0);
    rows += "</tr>\n";
  }
  return Table(caption, rows);
}

// Feeds the chart and its table from the same columns and series, so the two can't disagree. The
// lambda holds references to the arguments, which is fine because Figure calls it before
// returning; it must not be kept for later.
std::string ColumnFigure(const std::string& title, const std::string& first,
                         const std::vector<std::string>& names, const std::vector<Column>& columns,
                         const std::vector<Series>& series, const std::string& y_label,
                         bool stacked = false) {
  return Figure(
      title,
      [&](int width) { return ColumnChart(title, columns, series, y_label, width, stacked); },
      SeriesTable(title, first, names, columns, series));
}

std::vector<std::string> NamesOf(const Buckets& b) {
  std::vector<std::string> names;
  for (const Bucket& bucket : b.list) names.push_back(bucket.name);
  return names;
}

// Changes a first letter from a to z only, by the ASCII distance of 32: "week" becomes "Week".
// Empty text and other first characters come back unchanged.
std::string Capital(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 32);
  return text;
}

// An empty time leaves the date alone, without a trailing blank. The time is escaped here, so the
// result can go straight into Cell.
std::string When(const host::Date& day, const std::string& time) {
  std::string when = IsoDate(day);
  if (!time.empty()) when.append(1, ' ').append(HtmlText(time));
  return when;
}

// One decimal, so 3 of 8 gives "37.5%". The factor 100.0 makes the division a floating one, and a
// whole of 0 gives "0.0%" instead of dividing by zero.
std::string Percent(int part, int whole) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%%", whole ? 100.0 * part / whole : 0.0);
  return text;
}

// Heading and body are both taken as HTML and not escaped.
std::string Section(const std::string& heading, const std::string& body) {
  return "<section>\n<h2>" + heading + "</h2>\n" + body + "</section>\n";
}

std::string Per(const char* unit) { return std::string(" per ") + unit; }

// Calls, callers new and returning, and minutes, one column per bucket.
std::string CallFigures(const std::vector<Column>& columns, const std::vector<std::string>& names,
                        const char* unit, const Series& calls, const Series& fresh,
                        const Series& back, const Series& minutes) {
  // New and returning callers together are all the callers of a column, so that chart alone is
  // stacked: its full height is the number of callers. The days and the months share this function
  // to get the same three charts.
  const std::string first = Capital(unit);
  return ColumnFigure("Calls" + Per(unit), first, names, columns, {calls}, "calls") +
         ColumnFigure("New and returning callers" + Per(unit), first, names, columns, {fresh, back},
                      "callers", true) +
         ColumnFigure("Minutes online" + Per(unit), first, names, columns, {minutes}, "minutes");
}

std::string DailySection(const Period& p, const Buckets& b) {
  const Series calls = Sums(p, b, "calls", "call", [](const DayRow& d) { return d.calls; });
  const Series fresh =
      Sums(p, b, "new callers", "new caller", [](const DayRow& d) { return d.new_callers; });
  // Returning callers aren't stored but derived: a day with 12 callers of whom 3 are new has 9
  // returning.
  const Series back = Sums(p, b, "returning callers", "returning caller",
                           [](const DayRow& d) { return d.callers - d.new_callers; });
  const Series minutes = Sums(p, b, "minutes", "minute", [](const DayRow& d) { return d.minutes; });
  std::string note =
      "<p>" + IsoDate(p.days.front().date) + " to " + IsoDate(p.days.back().date) + ".";
  // Fewer buckets than days means that days were grouped. Someone who called on three days of one
  // week then adds 3 to that week's callers, and the note says so.
  if (b.list.size() != p.days.size()) {
    note += " Callers are counted on each day they called, and summed over the " +
            std::string(b.unit) + ".";
  }
  note += "</p>\n";
  const std::string heading = Capital(b.unit) + " by " + b.unit;
  return Section(heading,
                 note + CallFigures(ColumnsOf(b), NamesOf(b), b.unit, calls, fresh, back, minutes));
}

// Pads the month to two digits, so July 2026 is "2026-07", the same form BucketsOf cuts from a
// date.
std::string MonthText(const MonthRow& m) {
  return std::to_string(m.year) + "-" + (m.month < 10 ? "0" : "") + std::to_string(m.month);
}

// Every month held: the board's life so far.
std::string MonthlySection(const PageInput& in) {
  // Empty text rather than a section saying "None", so that HtmlPage can append the result without
  // asking; it also guards front() and back() below.
  if (in.months.empty()) return "";
  std::vector<Column> columns;
  std::vector<std::string> names;
  Series calls{"calls", "call", {}}, fresh{"new callers", "new caller", {}},
      back{"returning callers", "returning caller", {}}, minutes{"minutes", "minute", {}};
  for (const MonthRow& m : in.months) {
    // Compares year and month only, as the current month is unfinished on each of its days.
    const bool so_far = m.year == in.today.year && m.month == in.today.month;
    columns.push_back({MonthText(m), MarkOf(so_far, m.partial)});
    names.push_back(MonthText(m));
    calls.values.push_back(m.totals.calls);
    fresh.values.push_back(m.totals.new_callers);
    // These totals count a caller once a month, so the columns can be lower than those
    // DailySection shows for the same month, where daily counts are summed.
    back.values.push_back(m.totals.callers - m.totals.new_callers);
    minutes.values.push_back(m.totals.minutes);
  }
  const std::string note = "<p>Every month held, " + MonthText(in.months.front()) + " to " +
                           MonthText(in.months.back()) +
                           ". A caller is counted once in each month they called.</p>\n";
  return Section("Month by month",
                 note + CallFigures(columns, names, "month", calls, fresh, back, minutes));
}

// The three series stand side by side on one scale, not stacked, because messages and files don't
// add up to a meaningful total.
std::string ActivitySection(const Period& p, const Buckets& b) {
  return Section(
      "Messages and files",
      ColumnFigure(
          "Messages, downloads and uploads" + Per(b.unit), Capital(b.unit), NamesOf(b),
          ColumnsOf(b),
          {Sums(p, b, "messages", "message", [](const DayRow& d) { return d.messages; }),
           Sums(p, b, "downloads", "download", [](const DayRow& d) { return d.downloads; }),
           Sums(p, b, "uploads", "upload", [](const DayRow& d) { return d.uploads; })},
          "number"));
}

std::string HourSection(const Period& p) {
  static const char* const kWeekdays[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                          "Friday", "Saturday", "Sunday"};
  static const char* const kShort[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  // Seven rows from Monday to Sunday with 24 hours each, in the order of the name lists above.
  std::vector<std::vector<int>> cells(7, std::vector<int>(24, 0));
  const long long thursday = DayNumber({1970, 1, 1});
  for (const DayRow& d : p.days) {
    // 1 January 1970 was a Thursday, which is index 3 when Monday is 0, hence the 3. The added 7
    // keeps earlier dates from giving a negative index, since % keeps the sign: the day before
    // gives -1 + 7 + 3 = 9, and 9 % 7 = 2, Wednesday.
    const auto weekday = static_cast<size_t>(((DayNumber(d.date) - thursday) % 7 + 7 + 3) % 7);
    for (size_t h = 0; h < 24; ++h) cells[weekday][h] += d.calls_by_hour[h];
  }
  std::vector<std::string> hours, hour_names;
  for (int h = 0; h < 24; ++h) {
    // The string constructor repeats '0' once or not at all, so 7 becomes "07" and 12 stays "12".
    hours.push_back(std::string(h < 10 ? 1 : 0, '0') + std::to_string(h));
    hour_names.push_back(hours.back() + ":00");
  }
  const std::vector<std::string> days(kWeekdays, kWeekdays + 7), short_days(kShort, kShort + 7);
  // A phone gets the days across and the hours down.
  std::vector<std::vector<int>> turned(24, std::vector<int>(7, 0));
  for (size_t d = 0; d < 7; ++d) {
    // The same numbers with rows and columns exchanged; the table under the chart keeps the
    // weekdays as rows at both widths.
    for (size_t h = 0; h < 24; ++h) turned[h][d] = cells[d][h];
  }
  const std::string title = "Calls by weekday and hour of sign-on";
  std::vector<std::string> head{"Weekday"};
  head.insert(head.end(), hours.begin(), hours.end());
  std::string rows = Head(head);
  for (size_t d = 0; d < 7; ++d) {
    rows += "<tr><th scope=\"row\">" + days[d] + "</th>";
    for (const int n : cells[d]) rows += Cell(n);
    rows += "</tr>\n";
  }
  return Section("When the board is busy",
                 Figure(
                     title,
                     [&](int width) {
                       // The row names must match the outer size of the cells and the column names
                       // the inner one, so names and cells are exchanged together: 7 by 24 when
                       // wide, 24 by 7 when narrow.
                       return width == kWideChart
                                  ? HeatStrip(title, days, cells, hours, hour_names, width)
                                  : HeatStrip(title, hour_names, turned, short_days, days, width);
                     },
                     Table(title, rows)));
}

std::string CallerSection(const Period& p) {
  if (p.top_callers.empty()) return Section("Top callers", "<p>None in this period.</p>\n");
  std::string t = Head({"Caller", "Calls", "Minutes", "Days seen", "First call", "Last call"});
  std::vector<std::string> names;
  for (const CallerRow& c : p.top_callers) {
    // Callers choose their own names, so each is escaped before it enters the table, and again as
    // it is kept for the chart's rows below.
    t += "<tr>" + Cell(HtmlText(c.name)) + Cell(c.calls) + Cell(c.minutes) + Cell(c.days) +
         Cell(When(c.first_day, c.first_time)) + Cell(When(c.last_day, ClockText(c.last_minute))) +
         "</tr>\n";
    names.push_back(HtmlText(c.name));
  }
  // Weeks of the period, several to a column when there are too many for the width.
  const size_t weeks = (p.days.size() + 6) / 7;
  struct Map {
    size_t per_column = 1;
    std::vector<std::string> columns, column_names;
    std::vector<std::vector<int>> cells;
  };
  const auto map_of = [&](size_t most_columns) {
    Map map;
    // Rounded up again, to stay within the limit: 52 weeks become 2 per column for 26 columns, or
    // 7 per column for 8. With at least one week this is never 0, which the loop step and the
    // divisions below rely on.
    map.per_column = (weeks + most_columns - 1) / most_columns;
    for (size_t w = 0; w < weeks; w += map.per_column) {
      // The first day of week w. It exists because w is below the rounded-up number of weeks, so w
      // * 7 is below the number of days.
      const std::string from = IsoDate(p.days[w * 7].date);
      map.columns.push_back(from);
      map.column_names.push_back(map.per_column == 1 ? "the week from " + from
                                                     : "the " + std::to_string(map.per_column) +
                                                           " weeks from " + from);
    }
    for (const CallerRow& c : p.top_callers) {
      // One row of zeros per caller, in the order of top_callers, so that row r belongs to
      // names[r]. Weeks without a call stay 0.
      map.cells.emplace_back(map.columns.size(), 0);
      for (const auto& [week, calls] : c.weeks) {
        // `week` is used as an index counted from the period's start: at 2 weeks per column, week
        // 9 goes to column 4. One that lies past the last column is left out instead of being
        // written outside the row.
        if (week / map.per_column < map.columns.size()) {
          map.cells.back()[week / map.per_column] += calls;
        }
      }
    }
    return map;
  };
  // Both maps are made before drawing, as the title and the table below use the wide one whatever
  // width is drawn.
  const Map wide = map_of(kMostWeeksWide), narrow = map_of(kMostWeeksNarrow);
  const std::string title = wide.per_column == 1 ? "The top callers' calls per week"
                                                 : "The top callers' calls per " +
                                                       std::to_string(wide.per_column) + " weeks";
  std::vector<std::string> head{"Caller"};
  head.insert(head.end(), wide.columns.begin(), wide.columns.end());
  std::string rows = Head(head);
  for (size_t r = 0; r < names.size(); ++r) {
    rows += "<tr><th scope=\"row\">" + names[r] + "</th>";
    for (const int n : wide.cells[r]) rows += Cell(n);
    rows += "</tr>\n";
  }
  return Section("Top " + std::to_string(p.top_callers.size()) + " callers",
                 Table("The callers with most calls", t) +
                     Figure(
                         title,
                         [&](int width) {
                           // Labels, names and cells must come from the same map, since the two
                           // differ in their number of columns.
                           const Map& m = width == kWideChart ? wide : narrow;
                           return HeatStrip(title, names, m.cells, m.columns, m.column_names,
                                            width);
                         },
                         Table(title, rows)));
}

// `whole` is what the shares are taken of, and it is passed in rather than summed from the rows:
// the period's door runs for doors, its calls for logs. A row of 12 out of 48 shows "25.0%".
// `what` heads the name column and is not escaped.
std::string CountSection(const std::string& heading, const std::string& chart_title,
                         const std::vector<CountRow>& rows, int whole, const char* what) {
  if (rows.empty()) return Section(heading, "<p>None in this period.</p>\n");
  std::vector<std::string> labels;
  std::vector<int> values;
  std::string t = Head({what, "Times", "Share"});
  for (const CountRow& r : rows) {
    // The labels are escaped here for the chart, as the cells below are for the table.
    labels.push_back(HtmlText(r.name));
    values.push_back(r.count);
    t +=
        "<tr>" + Cell(HtmlText(r.name)) + Cell(r.count) + Cell(Percent(r.count, whole)) + "</tr>\n";
  }
  return Section(heading,
                 Figure(
                     chart_title,
                     [&](int width) { return BarChart(chart_title, labels, values, true, width); },
                     Table(chart_title, t)));
}

// Counts only: the names tried are often passwords typed into the name field.
std::string FailedSection(const Period& p, const Buckets& b) {
  return Section("Failed password checks",
                 ColumnFigure("Failed password checks" + Per(b.unit), Capital(b.unit), NamesOf(b),
                              ColumnsOf(b),
                              {Sums(p, b, "failed password checks", "failed password check",
                                    [](const DayRow& d) { return d.failed_logins; })},
                              "checks"));
}

// From one date to another, each date kept on one line where a browser would break it at a
// hyphen.
std::string SpanHtml(const host::Date& from, const host::Date& to) {
  // The class is the one kStyle sets to nowrap. The result is markup, so it must not be escaped
  // again or used where only text may stand.
  const auto date = [](const host::Date& d) {
    return "<span class=\"date\">" + IsoDate(d) + "</span>";
  };
  return from == to ? date(from) : date(from) + " to " + date(to);
}

// The change from `before` to `now` in per cent, as a reader says it.
std::string Change(int now, int before) {
  // Nothing can be divided by 0, so an earlier figure of 0 gets words instead of a number.
  if (before == 0) return now == 0 ? "no change" : "none before";
  char text[32];
  const double change = 100.0 * (now - before) / before;
  std::snprintf(text, sizeof text, "%+.0f%%", change);
  // Going from 120 to 150 gives "+25%". Going from 1000 to 1001 rounds to "+0%", and to 999 gives
  // "-0%"; both are shown as "0%", since a sign on zero would hint at a change.
  return std::string(text) == "+0%" || std::string(text) == "-0%" ? "0%" : text;
}

// The daily view's figures beside those of as many days before it.
std::string SummarySection(const Period& p, const PageInput& in) {
  const Totals& now = in.totals;
  const bool has_before = in.before.has_value();
  // Without an earlier period these are empty totals that only fill the array below; the cells
  // that would show them are skipped.
  const Totals before = in.before.value_or(Totals{});
  // The length asked for, where there is one, so that both headings name the same span even when
  // fewer days are held.
  const long long length = p.asked_days > 0 ? p.asked_days : static_cast<long long>(p.days.size());
  const std::string days = CountText(length, "day", "days");
  std::string rows = "<tr><td></td><th scope=\"col\">These " + days + "</th>";
  if (has_before)
    rows += "<th scope=\"col\">The " + days + " before</th><th scope=\"col\">Change</th>";
  rows += "</tr>\n";
  // One entry per row of the table, so a further figure needs just one line here, with both values
  // from the same field of Totals.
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
  std::string caption = SpanHtml(p.days.front().date, p.days.back().date);
  if (p.days.back().date == in.today) caption += " (" + std::string(kSoFar) + ")";
  std::string after;
  if (has_before) {
    caption += " beside " + SpanHtml(in.before_from, in.before_to);
    // With 30 days asked for and 12 of the earlier ones held, the note gives both numbers, as the
    // change then compares spans of unequal length.
    if (before.days < length) {
      after = "<p>Of the " + days + " before, " + CountText(before.days, "day is", "days are") +
              " held.</p>\n";
    }
  } else {
    after = "<p>No day before these is held, so there is nothing to compare them with.</p>\n";
  }
  return Section("Summary", Table(caption, rows) + after);
}

// The class names here are those written by Table, Figure, Cell and SpanHtml and must change with
// them. The media rule swaps the wide and the narrow drawing at 40em.
constexpr char kStyle[] =
    "body{font-family:sans-serif;margin:1em;color:#000;background:#fff;max-width:80em}"
    "h1,p,caption{overflow-wrap:break-word}"
    "table{border-collapse:collapse;margin:0.5em 0 1em}"
    "th,td{border:1px solid #888;padding:2px 6px;text-align:left}td{white-space:nowrap}"
    "span.date{white-space:nowrap}"
    "td.n{text-align:right}caption{font-weight:bold;text-align:left}"
    "div.wide{overflow-x:auto;max-width:100%}"
    "h1{font-size:1.5em}h2{border-bottom:2px solid #0072B2}h3{font-size:1em;margin:1.5em 0 0}"
    "svg{display:block;width:100%;height:auto;margin:0.5em 0}"
    "details{margin:0 0 1em}div.small{display:none}"
    "@media (max-width:40em){div.big{display:none}div.small{display:block}}";

}  // namespace

std::string HtmlPage(const Period& p, const PageInput& input, const std::string& bbs_name,
                     const std::string& made_at) {
  const std::string board = HtmlText(Trim(bbs_name));
  // Two forms of the same span: the title element takes plain text only, while the heading can
  // hold the markup that keeps a date on one line.
  std::string span = "no days", span_html = span;
  if (!p.days.empty()) {
    span = IsoDate(p.days.front().date) + " to " + IsoDate(p.days.back().date);
    span_html = SpanHtml(p.days.front().date, p.days.back().date);
  }
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
      board + " trends, " + span + "</title>\n<style>" + kStyle +
      "</style>\n</head>\n<body>\n<h1>" + board + " trends, " + span_html + "</h1>\n";
  const std::string foot = "<footer><p>Made " + HtmlText(made_at) + ".</p></footer>\n";
  // Has to come before the first use of front() or back() on the days, here and in the sections
  // below. The months are still shown, as there may be some even when the period holds no day.
  if (p.days.empty()) {
    return page + "<p>" + HeldDaysText(p) + "</p>\n" + MonthlySection(input) + foot +
           "</body>\n</html>\n";
  }
  page += "<p>" + CountText(static_cast<long long>(p.days.size()), "day", "days") + ", " +
          CountText(p.calls, "call", "calls") + ", " +
          CountText(p.minutes, "minute online", "minutes online") + ", " +
          CountText(p.door_runs, "door game", "door games") + ", " +
          CountText(p.failed_logins, "failed password check", "failed password checks") + ".";
  // The days are oldest first, so only the last one can be today.
  if (p.days.back().date == input.today) {
    page += " " + IsoDate(input.today) + " is still in progress: its figures are so far.";
  }
  page += "</p>\n";
  // A period that reaches back past the oldest day would otherwise pass for a quiet one.
  if (p.asked_days > static_cast<long long>(p.days.size())) {
    page += "<p>The period is " + std::to_string(p.asked_days) + " days; the logs hold " +
            std::to_string(p.days.size()) + " of these days, from " + IsoDate(p.days.front().date) +
            ".</p>\n";
  }
  page += SummarySection(p, input);
  // Made once and handed to the three sections charted over time, so that their columns cover the
  // same days and can be compared.
  const Buckets b = BucketsOf(p, input.today);
  page += DailySection(p, b);
  page += MonthlySection(input);
  page += ActivitySection(p, b);
  page += HourSection(p);
  page += CallerSection(p);
  // Each list goes with its own total from the period, which becomes the base of its shares.
  page += CountSection("Door games", "Door games played", p.doors, p.door_runs, "Door");
  page += CountSection("Calls per node log", "Calls by node log", p.logs, p.calls, "Log");
  page += FailedSection(p, b);
  return page + foot + "</body>\n</html>\n";
}

}  // namespace nv::trends
