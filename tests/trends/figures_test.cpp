// The numbers behind each chart and table, on a small board of two days and two nodes, and
// hostile caller text in every format.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/temp_dir.h"
#include "trends/escape.h"
#include "trends/exports.h"
#include "trends/html_page.h"
#include "trends/period.h"

namespace nv::trends {
namespace {

// The separator line between sessions in a log.
const std::string kSep(40, '-');

struct Board {
  nvtest::TempDir dir;
  Settings settings;
  std::string json;  // the JSON lines of the last Figures
  PageInput page;    // the page's figures beside the period of the last Figures
  explicit Board(const std::vector<std::pair<std::string, std::vector<std::string>>>& logs) {
    std::string list;
    for (const auto& [name, lines] : logs) {
      list += name + "\r\n";
      nvtest::WriteFile(dir.File(name), nvtest::Crlf(lines));
    }
    nvtest::WriteFile(dir.File("NVTALLY.ACT"), list);
    settings.log_path = dir.path;
    settings.default_from = "local";
  }
  Period Figures(const PeriodChoice& choice = {}) {
    json.clear();
    PeriodBuilder builder(choice, [&](const DayRow& row, const history::Day& tally) {
      json += JsonLine(row, tally);
    });
    const DayScan scan = ScanAllDays(settings, {1997, 3, 20}, builder);
    Period period = builder.Finish(scan.logs);
    page = builder.Page({1997, 3, 20});
    return period;
  }
};

TEST(FiguresTest, EachTableHoldsTheDaysNumbers) {
  Board board({{"ACTIVITY.1",
                {kSep, "09:10 ANN LEE [1] - DALLAS on 3/19/97",
                 "09:12 Door - LORD                     Running door", "09:40 Signed off", kSep,
                 "21:00 ANN LEE [1] - DALLAS on 3/21/97",
                 "21:01 Door - BRE                      Running door",
                 "21:02 Door - LORD                     Running door", "21:05 Signed off", kSep}},
               {"ACTIVITY.2",
                {kSep, "09:30 BOB JONES [2] - BOSTON on 3/19/97", "09:31 BOT failed password check",
                 kSep, "23:50 BOB JONES [2] - BOSTON on 3/21/97", "00:10 Signed off", kSep,
                 "10:00 X [3] - Y on 3/21/97", "10:01 BOT failed password check", kSep}}});
  const Period p = board.Figures();
  ASSERT_EQ(p.days.size(), 3u);  // 3/19 to 3/21, 3/20 without calls
  // Minutes run from the call to its sign-off, and a call without one adds none. On 3/19 ANN LEE
  // has 09:10 to 09:40, 30 minutes, and BOB JONES nothing. On 3/21 ANN LEE has 5, BOB JONES 20
  // across midnight (23:50 to 00:10) and X nothing: 25.
  const int calls[] = {2, 0, 3}, callers[] = {2, 0, 3}, minutes[] = {30, 0, 25};
  const int failed[] = {1, 0, 1};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(p.days[i].calls, calls[i]) << i;
    EXPECT_EQ(p.days[i].callers, callers[i]) << i;
    EXPECT_EQ(p.days[i].minutes, minutes[i]) << i;
    EXPECT_EQ(p.days[i].failed_logins, failed[i]) << i;
  }
  // A call counts in the hour it starts, over all logs together: 09:10 from the first and 09:30
  // from the second make 2.
  EXPECT_EQ(p.days[0].calls_by_hour[9], 2);
  EXPECT_EQ(p.days[2].calls_by_hour[21], 1);
  // This call ends at 00:10 the next day but belongs to the day and hour it began.
  EXPECT_EQ(p.days[2].calls_by_hour[23], 1);
  EXPECT_EQ(p.days[2].calls_by_hour[10], 1);

  ASSERT_GE(p.top_callers.size(), 2u);
  const CallerRow& ann = p.top_callers[0];  // 2 calls, 35 minutes: ahead of BOB's 2 calls, 20
  EXPECT_EQ(ann.name, "ANN LEE");
  EXPECT_EQ(ann.calls, 2);
  EXPECT_EQ(ann.minutes, 35);
  EXPECT_EQ(ann.days, 2);
  EXPECT_EQ(IsoDate(ann.first_day) + " " + ann.first_time, "1997-03-19 09:10");
  // The last time is the start of the last call, 21:00, not its sign-off at 21:05.
  EXPECT_EQ(IsoDate(ann.last_day) + " " + ClockText(ann.last_minute), "1997-03-21 21:00");

  // LORD was run once on each of two days and BRE once, so the most used door leads and door_runs
  // is 2 + 1 = 3.
  ASSERT_EQ(p.doors.size(), 2u);
  EXPECT_EQ(p.doors[0].name, "LORD");
  EXPECT_EQ(p.doors[0].count, 2);
  EXPECT_EQ(p.door_runs, 3);
  // Logs keep the order of the list instead of going by count: 2 calls in ACTIVITY.1 come before 3
  // in ACTIVITY.2.
  ASSERT_EQ(p.logs.size(), 2u);
  EXPECT_EQ(p.logs[0].count, 2);
  EXPECT_EQ(p.logs[1].count, 3);
  ASSERT_EQ(p.failed_names.size(), 1u);
  EXPECT_EQ(p.failed_names[0].name, "BOT");
  EXPECT_EQ(p.failed_names[0].count, 2);
  EXPECT_EQ(p.failed_names[0].days, 2);

  // The two days are counted back from the newest, 3/21, so the period opens on 3/20 although
  // nobody called that day.
  PeriodChoice last_two;
  last_two.last_days = 2;
  EXPECT_EQ(board.Figures(last_two).days.front().key, "3/20/97");
  // With only an end given, the period starts at the oldest day: the two calls of 3/19.
  PeriodChoice first_only;
  first_only.to = host::Date{1997, 3, 19};
  EXPECT_EQ(board.Figures(first_only).calls, 2);
}

// The page is for a public web root: no name tried at a failed password check (often a
// password), neither in a chart nor as the record that check makes; no nameless row among the
// top callers. The CSV files, for the SysOp, keep both.
TEST(FiguresTest, ThePagePublishesNothingPrivate) {
  Board board({{"ACTIVITY.1",
                {kSep, "09:10 ANN LEE [1] - DALLAS on 3/19/97", "09:11 Node 1 up on 3/19/97",
                 "09:40 Signed off", kSep, "09:50 BOB [2] - X on 3/19/97",
                 "09:51 Secret99 failed password check", kSep}}});
  const Period p = board.Figures();
  const std::string page = HtmlPage(p, board.page, "My BBS", "1997-03-20 00:15");
  EXPECT_EQ(page.find("SECRET99"), std::string::npos);
  EXPECT_EQ(page.find("Secret99"), std::string::npos);
  EXPECT_EQ(page.find("VERIFICATION"), std::string::npos);
  EXPECT_NE(page.find("My BBS trends, 1997-03-19 to 1997-03-19"), std::string::npos);
  EXPECT_NE(page.find("Made 1997-03-20 00:15."), std::string::npos);
  // ANN LEE's call went to the nameless row, as the daily run counts it; that row is no caller.
  ASSERT_EQ(p.top_callers.size(), 1u);
  EXPECT_EQ(p.top_callers[0].name, "BOB");
  std::string csv;
  for (const CsvFile& f : CsvFiles(p)) csv += f.bytes;
  EXPECT_NE(csv.find("Secret99"), std::string::npos);
  EXPECT_NE(csv.find("(no name)"), std::string::npos);
  // Each chart's pattern has an id of its own.
  std::vector<std::string> ids;
  for (size_t at = page.find("id=\""); at != std::string::npos; at = page.find("id=\"", at + 1)) {
    ids.push_back(page.substr(at, page.find('"', at + 4) - at));
  }
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

// A long period is charted by week, a longer one by month, so a chart keeps few columns.
TEST(FiguresTest, LongPeriodsAreChartedByWeekAndByMonth) {
  const struct {
    const char* first;
    const char* unit;
  } cases[] = {{"3/1/97", "per day"}, {"1/1/97", "per week"}, {"1/1/96", "per month"}};
  for (const auto& c : cases) {
    Board board({{"ACTIVITY.1",
                  {kSep, std::string("09:10 ANN [1] - X on ") + c.first, kSep,
                   "09:10 ANN [1] - X on 3/19/97", kSep}}});
    const Period p = board.Figures();
    const std::string page = HtmlPage(p, board.page, "B", "");
    EXPECT_NE(page.find(std::string("Calls ") + c.unit), std::string::npos) << c.first;
  }
}

// The summary's period before and the months: each caller counted once in a stretch, new once
// ever, whatever stretch the daily view leaves them in.
TEST(FiguresTest, ThePeriodBeforeAndTheMonthsCountEachCallerOnce) {
  const auto call = [](const std::string& who, const std::string& day) {
    return std::vector<std::string>{kSep, "09:10 " + who + " [1] - X on " + day,
                                    "09:40 Signed off"};
  };
  std::vector<std::string> lines;
  for (const auto& [who, day] :
       std::vector<std::pair<std::string, std::string>>{{"ANN", "2/27/97"},
                                                        {"ANN", "2/28/97"},
                                                        {"CAT", "2/28/97"},
                                                        {"ANN", "3/1/97"},
                                                        {"BOB", "3/1/97"},
                                                        {"BOB", "3/2/97"},
                                                        {"BOB", "3/2/97"}}) {
    for (const std::string& line : call(who, day)) lines.push_back(line);
  }
  lines.push_back(kSep);
  Board board({{"ACTIVITY.1", lines}});
  struct Case {
    int last_days;
    bool has_before;
    Totals view, before;
  };
  // Totals: days, calls, callers, new callers, minutes, door games.
  const Case cases[] = {
      {2, true, {2, 4, 2, 1, 120, 0}, {2, 3, 2, 2, 90, 0}},
      {3, true, {3, 6, 3, 2, 180, 0}, {1, 1, 1, 1, 30, 0}},  // 2/25 to 2/27: one day held
      {4, false, {4, 7, 3, 3, 210, 0}, {}},                  // nothing held before
      {0, false, {4, 7, 3, 3, 210, 0}, {}},                  // every day: none before it
  };
  const auto same = [](const Totals& a, const Totals& b) {
    return a.days == b.days && a.calls == b.calls && a.callers == b.callers &&
           a.new_callers == b.new_callers && a.minutes == b.minutes && a.door_runs == b.door_runs;
  };
  for (const Case& c : cases) {
    PeriodChoice choice;
    choice.last_days = c.last_days;
    board.Figures(choice);
    const PageInput& in = board.page;
    EXPECT_TRUE(same(in.totals, c.view)) << c.last_days;
    ASSERT_EQ(in.before.has_value(), c.has_before) << c.last_days;
    if (c.has_before) {
      EXPECT_TRUE(same(*in.before, c.before)) << c.last_days;
      EXPECT_EQ(IsoDate(in.before_to), c.last_days == 2 ? "1997-02-28" : "1997-02-27");
    }
    // The months hold every day, whatever the choice.
    ASSERT_EQ(in.months.size(), 2u);
    EXPECT_EQ(in.months[0].month, 2);
    EXPECT_TRUE(same(in.months[0].totals, {2, 3, 2, 2, 90, 0}));
    EXPECT_TRUE(same(in.months[1].totals, {2, 4, 2, 1, 120, 0}));
  }
}

TEST(FiguresTest, AnEmptyLogSetGivesAPageWithoutDays) {
  Board board({{"ACTIVITY.1", std::vector<std::string>{"09:00 Node 1 up"}}});
  const Period p = board.Figures();
  EXPECT_TRUE(p.days.empty());
  EXPECT_EQ(board.json, "");
  EXPECT_NE(HtmlPage(p, board.page, "My BBS", "").find("no days with calls"), std::string::npos);
  EXPECT_EQ(CsvFiles(p)[0].bytes,
            "date,key,calls,callers,new_callers,minutes,doors,messages,downloads,uploads,"
            "failed_logins\r\n");
}

TEST(EscapeTest, CallerTextIsSafeInEveryFormat) {
  struct Case {
    std::string in, html, csv, json;
  };
  const Case cases[] = {
      {"<script>x</script>", "&lt;script&gt;x&lt;/script&gt;", "<script>x</script>",
       "\"<script>x</script>\""},
      {"=HYPERLINK(\"u\")", "=HYPERLINK(\"u\")", "\"'=HYPERLINK(\"\"u\"\")\"",
       "\"=HYPERLINK(\\\"u\\\")\""},
      {"+1", "+1", "\"'+1\"", "\"+1\""},
      {"-2", "-2", "\"'-2\"", "\"-2\""},
      {"@SUM", "@SUM", "\"'@SUM\"", "\"@SUM\""},
      {"a,b", "a,b", "\"a,b\"", "\"a,b\""},
      {"caf\xe9 \x80 \x81\x8d\x8f\x90\x9d", "caf\xc3\xa9 \xe2\x82\xac ?????",
       "caf\xc3\xa9 \xe2\x82\xac ?????",
       "\"caf\xc3\xa9 \xe2\x82\xac \\u0081\\u008d\\u008f\\u0090\\u009d\""},
      {"tab\there\x1b", "tab?here?", "tab?here?", "\"tab\\there\\u001b\""},
      {"\tSUM", "?SUM", "\"'?SUM\"", "\"\\tSUM\""},
      {"\r=1", "?=1", "\"'?=1\"", "\"\\r=1\""},
      {"O'Neil & \\", "O'Neil &amp; \\", "O'Neil & \\", "\"O'Neil & \\\\\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HtmlText(c.in), c.html) << c.in;
    EXPECT_EQ(CsvText(c.in), c.csv) << c.in;
    EXPECT_EQ(JsonText(c.in), c.json) << c.in;
  }
}

// Hostile names go through the escaping in each writer, not around it.
TEST(EscapeTest, EveryWriterEscapesCallerNames) {
  Board board({{"ACTIVITY.1",
                {kSep, "09:10 <B>=CMD|X [1] - <I>\"TOWN\" on 3/19/97",
                 "09:12 Door - <DOOR>,\"x\"               Running door", kSep}}});
  const Period p = board.Figures();
  const std::string page = HtmlPage(p, board.page, "A&B <BBS>", "");
  EXPECT_EQ(page.find("<B>="), std::string::npos);
  EXPECT_EQ(page.find("<DOOR>"), std::string::npos);
  EXPECT_NE(page.find("&lt;B&gt;=CMD|X"), std::string::npos);
  EXPECT_NE(page.find("A&amp;B &lt;BBS&gt; trends"), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("src="), std::string::npos);  // nothing fetched
  EXPECT_EQ(page.find("href="), std::string::npos);
  const std::string& json = board.json;
  EXPECT_NE(json.find("\"name\":\"<B>=CMD|X\",\"from\":\"<I>\\\"TOWN\\\"\""), std::string::npos);
  for (const CsvFile& f : CsvFiles(p)) {
    if (f.name == "callers.csv") {
      EXPECT_NE(f.bytes.find("\r\n<B>=CMD|X,0,1,"), std::string::npos);
    }
    if (f.name == "doors.csv") {
      EXPECT_NE(f.bytes.find("\r\n\"<DOOR>,\"\"x\"\"\",1,"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace nv::trends
