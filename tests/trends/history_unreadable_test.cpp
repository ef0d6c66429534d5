// A history this run may not even read holds days the outputs would go without: named, left as
// it is, and told by status 6, as a damaged one is. POSIX only: the run drops the rights of root
// in a child process, where the host honours a file's permissions.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "cli_fixture.h"
#include "core/failure_text.h"
#include "history/history_file.h"
#include "support/as_another_user.h"

namespace nv::trends {
namespace {

TEST_F(CliTest, AHistoryItCannotReadIsNamedAndTheOutputsAreFromTheLogsAlone) {
  SetUpBoard("ACTIVITY.1\r\n");
  ASSERT_EQ(Run({"--json", dir.File("t.jsonl")}), kTrendsOk) << Said();
  nvtest::WriteFile(dir.File("ACTIVITY.1"), "");  // the day is the history's alone now
  const std::string path = history::HistoryPath(dir.path), file = host::NativePath(path);
  const std::string before = nvtest::ReadFile(file);
  ASSERT_EQ(chmod(dir.path.c_str(), 0777), 0);
  ASSERT_EQ(chmod(file.c_str(), 0), 0);
  nvtest::AsAnotherUser([&] {
    EXPECT_EQ(Run({"--json", dir.File("u.jsonl")}), kTrendsHistoryUnusable) << Said();
    EXPECT_NE(Said().find(QuotedPath(path) + " cannot be read"), std::string::npos) << Said();
    EXPECT_NE(Said().find("history unusable: the page is from the logs alone"), std::string::npos)
        << Said();
  });
  ASSERT_EQ(chmod(file.c_str(), 0644), 0);
  EXPECT_EQ(nvtest::ReadFile(file), before);
  // Readable again, the day is back.
  said.clear();
  EXPECT_EQ(Run({"--json", dir.File("t.jsonl")}), kTrendsOk) << Said();
  EXPECT_EQ(nvtest::ReadFile(dir.File("t.jsonl")).rfind("{\"date\":\"1997-03-20\",", 0), 0u);
}

}  // namespace
}  // namespace nv::trends
