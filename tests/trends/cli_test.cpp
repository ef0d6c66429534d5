// nvtally-trends's command line: what it writes, and the errors and exit statuses a scheduler
// sees when something is missing or wrong.
#include "trends/cli.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>

#include "cli_fixture.h"
#include "core/failure_text.h"
#include "history/history_file.h"
#include "support/temp_dir.h"

namespace nv::trends {
namespace {

TEST_F(CliTest, WritesEachOutputAskedFor) {
  SetUpBoard("ACTIVITY.1\r\n");
  EXPECT_EQ(Run({"--html", dir.File("t.html"), "--json", dir.File("t.jsonl")}), kTrendsOk)
      << Said();
  EXPECT_NE(nvtest::ReadFile(dir.File("t.html")).find("<svg"), std::string::npos);
  EXPECT_EQ(nvtest::ReadFile(dir.File("t.jsonl")).rfind("{\"date\":\"1997-03-20\",", 0), 0u);
  EXPECT_FALSE(nvtest::FileExists(dir.File("days.csv")));
  // --out writes the page alone, for a web root; --csv everything; both make their directory.
  EXPECT_EQ(Run({"--out", dir.File("web/bbs"), "--csv", dir.File("csv"), "--from", "1997-03-01",
                 "--to", "3/31/97"}),
            kTrendsOk)
      << Said();
  EXPECT_TRUE(nvtest::FileExists(dir.File("web/bbs/trends.html")));
  // So do --json and --html theirs.
  EXPECT_EQ(Run({"--json", dir.File("exports/new/t.jsonl"), "--html", dir.File("pages/t.html")}),
            kTrendsOk)
      << Said();
  EXPECT_TRUE(nvtest::FileExists(dir.File("exports/new/t.jsonl")));
  EXPECT_TRUE(nvtest::FileExists(dir.File("pages/t.html")));
  EXPECT_FALSE(nvtest::FileExists(dir.File("web/bbs/trends.jsonl")));
  EXPECT_FALSE(nvtest::FileExists(dir.File("web/bbs/days.csv")));
  for (const char* name :
       {"days.csv", "hours.csv", "callers.csv", "doors.csv", "logs.csv", "failed_logins.csv"}) {
    EXPECT_TRUE(nvtest::FileExists(dir.File(std::string("csv/") + name))) << name;
  }
  // The usage and the version are answered before a run, wherever the request stands.
  EXPECT_EQ(AskedForTrendsInfo({"--out", "x", "--help"}), InfoRequest::Help);
  EXPECT_EQ(AskedForTrendsInfo({"--version"}), InfoRequest::Version);
  EXPECT_EQ(AskedForTrendsInfo({"--days", "7"}), InfoRequest::None);
}

// Without --days, --from or --to the period is the last 30 days up to the newest day, whatever
// TrimDays keeps of the logs.
TEST_F(CliTest, TheDefaultPeriodEndsOnTheNewestDay) {
  SetUpBoard("ACTIVITY.1\r\n");
  std::vector<std::string> lines = {std::string(40, '-')};
  for (int day = 1; day <= 31; ++day) {
    lines.push_back("10:00 ANN LEE [1] - X on 1/" + std::to_string(day) + "/97");
    lines.push_back(std::string(40, '-'));
  }
  nvtest::WriteFile(dir.File("ACTIVITY.1"), nvtest::Crlf(lines));
  const struct {
    const char* trim_days;
    size_t days;
  } cases[] = {{"NONE", 30}, {"", 30}, {"0", 30}, {"x", 30}, {"7", 30}, {"90", 30}};
  for (const auto& c : cases) {
    nvtest::WriteFile(dir.File("NVTALLY.INI"), "My BBS\r\nSysop\r\nLOCAL\r\n" + dir.path +
                                                   "\r\n\r\n\r\n" + c.trim_days + "\r\n");
    ASSERT_EQ(Run({"--json", dir.File("t.jsonl")}), kTrendsOk) << Said();
    const std::string json = nvtest::ReadFile(dir.File("t.jsonl"));
    EXPECT_EQ(static_cast<size_t>(std::count(json.begin(), json.end(), '\n')), c.days)
        << c.trim_days;
    EXPECT_NE(json.find("\"date\":\"1997-01-31\""), std::string::npos);
  }
}

// A period that reaches past the days the logs hold says so, on the page and, when it holds
// none of them, on standard error too.
TEST_F(CliTest, APeriodBeyondTheLogsSaysWhichDaysTheyHold) {
  SetUpBoard("ACTIVITY.1\r\n");
  std::vector<std::string> lines = {std::string(40, '-')};
  for (int day = 1; day <= 28; ++day) {
    lines.push_back("10:00 ANN LEE [1] - X on 2/" + std::to_string(day) + "/97");
    lines.push_back(std::string(40, '-'));
  }
  nvtest::WriteFile(dir.File("ACTIVITY.1"), nvtest::Crlf(lines));
  const struct {
    std::vector<std::string> period;
    const char* on_page;  // nullptr: the page says nothing of it
    bool said;
  } cases[] = {
      {{"--days", "90"},
       "The period is 90 days; the logs hold 28 of these days, from 1997-02-01.",
       false},
      {{"--days", "28"}, nullptr, false},
      {{"--from", "1997-01-30", "--to", "1997-02-02"},
       "The period is 4 days; the logs hold 2 of these days, from 1997-02-01.",
       false},
      {{"--from", "1997-03-05"},
       "The logs hold no day of this period: they hold 1997-02-01 to 1997-02-28.",
       true},
      {{"--to", "1997-01-05"},
       "The logs hold no day of this period: they hold 1997-02-01 to 1997-02-28.",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.period[0] + " " + c.period[1]);
    said.clear();
    std::vector<std::string> args = {"--html", dir.File("t.html")};
    args.insert(args.end(), c.period.begin(), c.period.end());
    ASSERT_EQ(Run(args), kTrendsOk) << Said();
    const std::string page = nvtest::ReadFile(dir.File("t.html"));
    if (c.on_page) {
      EXPECT_NE(page.find(std::string("<p>") + c.on_page + "</p>"), std::string::npos) << page;
    } else {
      EXPECT_EQ(page.find("the logs hold"), std::string::npos);
    }
    EXPECT_EQ(Said(), c.said ? "nvtally-trends: " + std::string(c.on_page) + "\n" : "");
  }
}

TEST_F(CliTest, BadOptionsAreUsageErrors) {
  SetUpBoard("ACTIVITY.1\r\n");
  // An option without its value, a count below one or not a number, dates that do not exist or
  // cannot be read, and a period that ends before it starts.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},
      {"--html"},
      {"--days", "0"},
      {"--days", "x"},
      {"--from", "2/30/97"},
      {"--to", "yesterday"},
      {"--from", "1997-03-20", "--to", "1997-03-19"},
  };
  for (const auto& args : bad) {
    said.clear();
    EXPECT_EQ(Run(args), kTrendsUsage) << args[0];
    // One line per error, and the guard for said[0] below: ASSERT leaves the test where EXPECT
    // would go on and index an empty vector.
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind("nvtally-trends: ", 0), 0u);
  }
}

TEST_F(CliTest, MissingFilesAndUnreadableLogsAreNamed) {
  EXPECT_EQ(Run({"--out", dir.path}), kTrendsNoConfiguration);
  EXPECT_NE(Said().find("no NVTALLY.INI"), std::string::npos);
  // An empty log path is told as nvtally and nvtally-trim tell it, with their status.
  nvtest::WriteFile(dir.File("NVTALLY.INI"), "My BBS\r\nSysop\r\nLOCAL\r\n  \r\n\r\n\r\n7\r\n");
  said.clear();
  EXPECT_EQ(Run({"--out", dir.path}), kTrendsNoConfiguration);
  EXPECT_EQ(said, std::vector<std::string>{"nvtally-trends: \"" + dir.File("NVTALLY.INI") +
                                           "\" has an empty log path (line 4, LogPath): put the "
                                           "BBS's log directory there, or start nvtally without "
                                           "arguments on a display to set it up"});
  said.clear();

  SetUpBoard("");
  EXPECT_EQ(Run({"--out", dir.path}), kTrendsNoLogList);
  EXPECT_NE(Said().find("no log list"), std::string::npos);

  // A directory where a log should be cannot be read as one.
  nvtest::WriteFile(dir.File("NVTALLY.ACT"), "ACTIVITY.1\r\nLOGDIR\r\n");
  ASSERT_EQ(std::system(("mkdir " + dir.File("LOGDIR")).c_str()), 0);
  said.clear();
  EXPECT_EQ(Run({"--html", dir.File("t.html")}), kTrendsUnreadableLog);
  EXPECT_NE(Said().find("cannot read \"" + dir.File("LOGDIR") + "\": "), std::string::npos)
      << Said();
  EXPECT_FALSE(nvtest::FileExists(dir.File("t.html")));

  nvtest::WriteFile(dir.File("NVTALLY.ACT"), "ACTIVITY.1\r\n");
  said.clear();
  nvtest::WriteFile(dir.File("plain"), "");
  EXPECT_EQ(Run({"--html", dir.File("plain/t.html")}), kTrendsCannotWrite);
  EXPECT_NE(Said().find("cannot write \"" + dir.File("plain") + "\": "), std::string::npos)
      << Said();
  said.clear();
  said.clear();
  EXPECT_EQ(Run({"--out", dir.File("plain")}), kTrendsCannotWrite);
  EXPECT_NE(Said().find("cannot write \"" + dir.File("plain") + "\": "), std::string::npos)
      << Said();
}

// The history beside NVTALLY.INI keeps a day the logs have lost. Any other file under its name is
// named, left as it is, and the outputs are made from the logs alone, which status 6 tells; one
// that cannot be written (here a directory of that name) is warned of.
TEST_F(CliTest, AHistoryItCannotUseIsNamedAndTheOutputsAreFromTheLogsAlone) {
  SetUpBoard("ACTIVITY.1\r\n");
  const std::string log = nvtest::ReadFile(dir.File("ACTIVITY.1"));
  const std::string path = history::HistoryPath(dir.path), file = host::NativePath(path);
  const std::string day = "{\"date\":\"1997-03-20\",";
  EXPECT_EQ(Run({"--json", dir.File("t.jsonl")}), kTrendsOk) << Said();
  nvtest::WriteFile(dir.File("ACTIVITY.1"), "");
  EXPECT_EQ(Run({"--json", dir.File("t.jsonl")}), kTrendsOk) << Said();
  EXPECT_EQ(nvtest::ReadFile(dir.File("t.jsonl")).rfind(day, 0), 0u);
  nvtest::WriteFile(dir.File("ACTIVITY.1"), log);

  const auto sql = [&](const char* statement) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, statement, nullptr, nullptr, nullptr), SQLITE_OK) << statement;
    sqlite3_close(db);
  };
  const struct {
    const char* what;
    std::function<void()> make;
    const char* told;
  } cases[] = {
      {"text", [&] { nvtest::WriteFile(file, "a letter\r\n"); }, " is damaged"},
      {"another program's database",
       [&] {
         host::Ignore(host::Remove(path));
         sql("CREATE TABLE notes (t TEXT)");
       },
       " is not a history of Nodevisitortally"},
      {"a later version's", [&] { sql("PRAGMA user_version=99"); },
       " is of a later version of Nodevisitortally"},
  };
  for (const auto& c : cases) {
    host::Ignore(host::Remove(path));
    ASSERT_EQ(Run({"--out", dir.File("web")}), kTrendsOk) << Said();  // a history of this version
    c.make();
    const std::string before = nvtest::ReadFile(file);
    said.clear();
    EXPECT_EQ(Run({"--json", dir.File("t.jsonl")}), kTrendsHistoryUnusable) << c.what;
    EXPECT_NE(Said().find(QuotedPath(path) + c.told), std::string::npos) << Said();
    EXPECT_NE(Said().find("history unusable: the page is from the logs alone"), std::string::npos)
        << Said();
    EXPECT_EQ(nvtest::ReadFile(dir.File("t.jsonl")).rfind(day, 0), 0u) << c.what;
    EXPECT_EQ(nvtest::ReadFile(file), before) << c.what;
  }

  host::Ignore(host::Remove(path));
  ASSERT_EQ(host::MakeDirectories(path), host::IoError::None);
  said.clear();
  EXPECT_EQ(Run({"--json", dir.File("t.jsonl")}), kTrendsOk) << Said();
  EXPECT_NE(Said().find(QuotedPath(path) + " cannot be written"), std::string::npos) << Said();
  EXPECT_EQ(nvtest::ReadFile(dir.File("t.jsonl")).rfind(day, 0), 0u);
}

}  // namespace
}  // namespace nv::trends
