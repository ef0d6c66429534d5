// The trends page as a reader meets it: axis labels apart and whole, words for one, days and
// months in progress marked, every chart's numbers in a table, the summary's comparison.
#include <gtest/gtest.h>

#include <regex>

#include "core/today_key.h"
#include "trends/html_page.h"
#include "trends/svg_chart.h"

namespace nv::trends {
namespace {

// About the width of a character of a common sans-serif face at the charts' 11 units, for
// digits and capitals alike.
constexpr double kChar = 0.62 * 11;

struct Label {
  double x;
  std::string text;
};

// The axis labels a chart wrote, by their centres.
std::vector<Label> Ticks(const std::string& svg) {
  std::vector<Label> ticks;
  static const std::regex tick(R"re(<text class="tick" x="([0-9.]+)"[^>]*>([^<]*)</text>)re");
  for (std::sregex_iterator it(svg.begin(), svg.end(), tick), end; it != end; ++it) {
    ticks.push_back({std::stod((*it)[1]), (*it)[2]});
  }
  return ticks;
}

TEST(ChartTest, AxisLabelsStayApartWholeAndInsideTheChart) {
  const struct {
    size_t columns;
    const char* label;  // a label of that length; the columns are numbered into it
  } cases[] = {{1, "2026-12-01"},  {2, "2026-12-01"},  {7, "2026-12-01"}, {30, "2026-12-01"},
               {62, "2026-12-01"}, {53, "2026-12-01"}, {5, "2026-12"},    {240, "2026-12"}};
  for (const auto& c : cases) {
    std::vector<Column> columns;
    for (size_t i = 0; i < c.columns; ++i) {
      std::string label = c.label;
      label.replace(label.size() - 2, 2, std::to_string(10 + i % 90));
      columns.push_back({label, i + 1 == c.columns ? "so far" : ""});
    }
    const Series calls{"calls", "call", std::vector<int>(c.columns, 3)};
    for (const int width : {kWideChart, kNarrowChart}) {
      const std::vector<Label> ticks =
          Ticks(ColumnChart("Calls", columns, {calls}, "calls", width));
      const std::string at = std::to_string(c.columns) + " columns, " + std::to_string(width);
      ASSERT_FALSE(ticks.empty()) << at;
      EXPECT_EQ(ticks.back().text, columns.back().label) << at;  // the newest is always named
      if (c.columns <= 2) {
        EXPECT_EQ(ticks.size(), c.columns) << at;
      }
      for (size_t i = 0; i < ticks.size(); ++i) {
        const double half = static_cast<double>(ticks[i].text.size()) * kChar / 2;
        EXPECT_GE(ticks[i].x - half, 0) << at;
        EXPECT_LE(ticks[i].x + half, width) << at;
        if (i > 0) {
          const double prev_half = static_cast<double>(ticks[i - 1].text.size()) * kChar / 2;
          EXPECT_LT(ticks[i - 1].x + prev_half, ticks[i].x - half) << at << ", label " << i;
        }
      }
    }
  }
}

// New and returning callers are parts of the callers: the one stands on the other.
TEST(ChartTest, StackedSeriesStandOnEachOther) {
  const std::vector<Series> parts{{"new callers", "new caller", {1}},
                                  {"returning callers", "returning caller", {3}}};
  const std::string svg =
      ColumnChart("Callers", {{"2026-12-06", ""}}, parts, "callers", kWideChart, true);
  static const std::regex bar(
      R"re(<rect x="[0-9.]+" y="([0-9.]+)" width="[0-9.]+" height="([0-9.]+)"[^>]*stroke-width="0.5")re");
  std::vector<std::pair<double, double>> bars;  // top, height
  for (std::sregex_iterator it(svg.begin(), svg.end(), bar), end; it != end; ++it) {
    bars.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
  }
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_NEAR(bars[1].first + bars[1].second, bars[0].first, 0.11);  // on top of the first
  EXPECT_NEAR(bars[1].second, 3 * bars[0].second, 0.3);
}

// The heat map's names stand whole inside the picture (a long one shortened at its end, whole in
// its tooltip), and its column labels do not run into one another.
TEST(ChartTest, HeatMapLabelsStandApartAndWhole) {
  const std::string longest(25, 'W'), longer(40, 'M');
  const std::vector<std::string> rows{"ANN", longest, longer};
  std::vector<std::string> hours;
  for (int h = 10; h < 34; ++h) hours.push_back(std::to_string(h));
  const std::vector<std::vector<int>> cells(3, std::vector<int>(24, 1));
  for (const int width : {kWideChart, kNarrowChart}) {
    const std::string svg = HeatStrip("Calls", rows, cells, hours, hours, width);
    static const std::regex name(
        R"re(<text x="([0-9.]+)" y="[0-9.]+" text-anchor="end">([^<]*)</text>)re");
    size_t names = 0;
    for (std::sregex_iterator it(svg.begin(), svg.end(), name), end; it != end; ++it, ++names) {
      const double right = std::stod((*it)[1]);
      EXPECT_GE(right - static_cast<double>(TextLength((*it)[2])) * 0.72 * 11, 0) << width;
    }
    EXPECT_EQ(names, 3u);
    EXPECT_NE(svg.find(longer + ", 10: 1 call"), std::string::npos);  // whole in the tooltip
    EXPECT_NE(svg.find("\xe2\x80\xa6</text>"), std::string::npos) << width;
    const std::vector<Label> ticks = Ticks(svg);
    for (size_t i = 1; i < ticks.size(); ++i) {
      EXPECT_LT(ticks[i - 1].x + kChar, ticks[i].x - kChar) << width << ", label " << i;
    }
  }
  // Labels too wide to stand across stand upright, one per cell: never one string of dates.
  const std::vector<std::string> weeks{"2026-12-06", "2026-12-13", "2026-12-20"};
  const std::string svg = HeatStrip("Weeks", {"ANN"}, {{1, 2, 3}}, weeks, weeks, kNarrowChart);
  EXPECT_EQ(Ticks(svg).size(), 0u);  // none across
  size_t upright = 0;
  for (size_t at = svg.find("rotate(-90)\">2026"); at != std::string::npos;
       at = svg.find("rotate(-90)\">2026", at + 1)) {
    ++upright;
  }
  EXPECT_EQ(upright, 3u);
}

// A period of days from `first`, none of them with calls.
Period Days(const host::Date& first, int n) {
  Period p;
  for (int i = 0; i < n; ++i) {
    DayRow row;
    row.date = *AddDays(first, i);
    row.key = MakeDateKey(row.date);
    p.days.push_back(row);
  }
  p.asked_days = n;
  return p;
}

TEST(PageTest, WordsForOneAreSingular) {
  Period p = Days({2026, 12, 6}, 1);
  p.days[0].calls = p.days[0].callers = p.days[0].new_callers = p.days[0].minutes = 1;
  p.days[0].failed_logins = p.days[0].messages = 1;
  p.calls = p.minutes = p.door_runs = p.failed_logins = 1;
  PageInput in;
  in.totals = {1, 1, 1, 1, 1, 1};
  in.before = Totals{1, 1, 1, 1, 1, 1};
  in.months = {{2026, 12, {1, 1, 1, 1, 1, 1}, false}};
  const std::string page = HtmlPage(p, in, "B", "");
  EXPECT_NE(page.find("1 day, 1 call, 1 minute online, 1 door game, 1 failed password check."),
            std::string::npos);
  EXPECT_NE(page.find(": 1 call</title>"), std::string::npos);
  EXPECT_NE(page.find(": 1 new caller</title>"), std::string::npos);
  EXPECT_NE(page.find("These 1 day"), std::string::npos);
  static const std::regex plural_of_one(
      R"(\b1 (days|calls|callers|new callers|returning callers|minutes|door games|messages|failed password checks)\b)");
  std::smatch found;
  EXPECT_FALSE(std::regex_search(page, found, plural_of_one)) << found.str();
}

TEST(PageTest, TheDayAndMonthInProgressAndAPartialDayAreMarked) {
  Period p = Days({2026, 12, 31}, 4);  // 2026-12-31 to 2027-01-03
  p.days[0].partial = true;
  PageInput in;
  in.months = {{2026, 12, {}, true}, {2027, 1, {}, false}};
  in.today = {2027, 1, 3};
  const std::string page = HtmlPage(p, in, "B", "");
  for (const char* mark :
       {"<th scope=\"row\">2027-01-03 (so far)</th>", "<th scope=\"row\">2026-12-31 (partial)</th>",
        "<th scope=\"row\">2027-01 (so far)</th>", "<th scope=\"row\">2026-12 (partial)</th>",
        "2027-01-03 (so far): 0 calls</title>", "2027-01-03 is still in progress", ">so far</text>",
        ">partial</text>"}) {
    EXPECT_NE(page.find(mark), std::string::npos) << mark;
  }
  EXPECT_EQ(page.find("2027-01-02 (so far)"), std::string::npos);
  // Made on a later day, nothing is in progress.
  in.today = {2027, 2, 1};
  in.months[0].partial = false;
  p.days[0].partial = false;
  const std::string later = HtmlPage(p, in, "B", "");
  EXPECT_EQ(later.find("so far"), std::string::npos);
  EXPECT_EQ(later.find("partial"), std::string::npos);
}

TEST(PageTest, EveryChartIsDrawnForBothWidthsAndFollowedByItsNumbers) {
  Period p = Days({2026, 12, 6}, 30);
  p.days[3].calls = 4;
  p.top_callers.push_back(
      {"ANN", false, 4, 20, 1, p.days[3].date, p.days[3].date, "10:00", 620, {{0, 4}}});
  p.doors.push_back({"LORD", 2, 0});
  p.logs.push_back({"ACTIVITY.1", 4, 0});
  PageInput in;
  in.months = {{2026, 12, {}, false}, {2027, 1, {}, false}};
  const std::string page = HtmlPage(p, in, "B", "");
  const auto count = [&](const std::string& what) {
    size_t n = 0;
    for (size_t at = page.find(what); at != std::string::npos; at = page.find(what, at + 1)) ++n;
    return n;
  };
  // Day by day 3, month by month 3, messages, weekday and hour, top callers, doors, logs, failed.
  EXPECT_EQ(count("<div class=\"big\"><svg"), 12u);
  EXPECT_EQ(count("<div class=\"small\"><svg"), 12u);
  EXPECT_EQ(count("<details><summary>The numbers</summary>\n<div class=\"wide\"><table>"), 12u);
  EXPECT_EQ(count("viewBox=\"0 0 " + std::to_string(kWideChart) + " "), 12u);
  EXPECT_EQ(count("<table>"), count("</table></div>"));  // each in a box that scrolls
  EXPECT_EQ(page.find("<script"), std::string::npos);
}

TEST(PageTest, TheSummarySetsThePeriodBesideTheOneBefore) {
  const struct {
    int now, before;
    const char* change;
  } cases[] = {{150, 100, "+50%"},  {75, 100, "-25%"},     {1001, 1000, "0%"},
               {0, 0, "no change"}, {5, 0, "none before"}, {0, 4, "-100%"}};
  const Period p = Days({2026, 12, 6}, 30);
  for (const auto& c : cases) {
    PageInput in;
    in.totals.calls = c.now;
    in.before = Totals{};
    in.before->days = 30;
    in.before->calls = c.before;
    in.before_from = {2026, 11, 6};
    in.before_to = {2026, 12, 5};
    const std::string row = "<tr><th scope=\"row\">Calls</th><td class=\"n\">" +
                            std::to_string(c.now) + "</td><td class=\"n\">" +
                            std::to_string(c.before) + "</td><td>" + c.change + "</td></tr>";
    const std::string page = HtmlPage(p, in, "B", "");
    EXPECT_NE(page.find(row), std::string::npos) << row;
    EXPECT_NE(page.find("<span class=\"date\">2026-11-06</span> to"), std::string::npos);
  }
  PageInput in;
  in.before = Totals{};
  in.before->days = 1;
  EXPECT_NE(HtmlPage(p, in, "B", "").find("Of the 30 days before, 1 day is held."),
            std::string::npos);
  in.before.reset();
  const std::string alone = HtmlPage(p, in, "B", "");
  EXPECT_NE(alone.find("No day before these is held"), std::string::npos);
  EXPECT_EQ(alone.find("Change"), std::string::npos);
}

}  // namespace
}  // namespace nv::trends
