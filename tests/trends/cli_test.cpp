// nvtally-trends's command line: what it writes, and the errors and exit statuses a scheduler
// sees when something is missing or wrong.
#include "trends/cli.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace nv::trends {
namespace {

struct CliTest : ::testing::Test {
  nvtest::TempDir dir;
  std::vector<std::string> said;

  void SetUpBoard(const std::string& list) {
    nvtest::WriteFile(dir.File("NVTALLY.INI"),
                      "My BBS\r\nSysop\r\nLOCAL\r\n" + dir.path + "\r\n\r\n\r\nNONE\r\n");
    if (!list.empty()) nvtest::WriteFile(dir.File("NVTALLY.ACT"), list);
    nvtest::WriteFile(dir.File("ACTIVITY.1"),
                      nvtest::Crlf({std::string(40, '-'), "10:00 ANN LEE [1] - X on 3/20/97",
                                    std::string(40, '-')}));
  }
  int Run(std::vector<std::string> args) {
    TrendsRun run;
    run.program_dir = dir.path;
    run.today = {1997, 3, 21};
    run.args = std::move(args);
    run.say = [this](const std::string& line) { said.push_back(line); };
    return RunTrends(run);
  }
  std::string Said() const {
    std::string all;
    for (const std::string& s : said) all += s + "\n";
    return all;
  }
};

TEST_F(CliTest, WritesEachOutputAskedFor) {
  SetUpBoard("ACTIVITY.1\r\n");
  EXPECT_EQ(Run({"--html", dir.File("t.html"), "--json", dir.File("t.jsonl")}), kTrendsOk)
      << Said();
  EXPECT_NE(nvtest::ReadFile(dir.File("t.html")).find("<svg"), std::string::npos);
  EXPECT_EQ(nvtest::ReadFile(dir.File("t.jsonl")).rfind("{\"date\":\"1997-03-20\",", 0), 0u);
  EXPECT_FALSE(nvtest::FileExists(dir.File("days.csv")));
  EXPECT_EQ(Run({"--out", dir.path, "--from", "1997-03-01", "--to", "3/31/97"}), kTrendsOk);
  for (const char* name : {"trends.html", "trends.jsonl", "days.csv", "hours.csv", "callers.csv",
                           "doors.csv", "logs.csv", "failed_logins.csv"}) {
    EXPECT_TRUE(nvtest::FileExists(dir.File(name))) << name;
  }
  EXPECT_EQ(Run({"--help"}), kTrendsOk);
  EXPECT_NE(Said().find("usage: nvtally-trends"), std::string::npos);
}

TEST_F(CliTest, BadOptionsAreUsageErrors) {
  SetUpBoard("ACTIVITY.1\r\n");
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
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind("nvtally-trends: ", 0), 0u);
  }
}

TEST_F(CliTest, MissingFilesAndUnreadableLogsAreNamed) {
  EXPECT_EQ(Run({"--out", dir.path}), kTrendsNoConfiguration);
  EXPECT_NE(Said().find("no NVTALLY.INI"), std::string::npos);

  SetUpBoard("");
  EXPECT_EQ(Run({"--out", dir.path}), kTrendsNoLogList);
  EXPECT_NE(Said().find("no log list"), std::string::npos);

  // A directory where a log should be cannot be read as one.
  nvtest::WriteFile(dir.File("NVTALLY.ACT"), "ACTIVITY.1\r\nLOGDIR\r\n");
  ASSERT_EQ(std::system(("mkdir " + dir.File("LOGDIR")).c_str()), 0);
  said.clear();
  EXPECT_EQ(Run({"--html", dir.File("t.html")}), kTrendsUnreadableLog);
  EXPECT_NE(Said().find("cannot read " + host::JoinPath(dir.path, "LOGDIR")), std::string::npos)
      << Said();
  EXPECT_FALSE(nvtest::FileExists(dir.File("t.html")));

  nvtest::WriteFile(dir.File("NVTALLY.ACT"), "ACTIVITY.1\r\n");
  EXPECT_EQ(Run({"--html", dir.File("no/such/dir/t.html")}), kTrendsCannotWrite);
}

}  // namespace
}  // namespace nv::trends
