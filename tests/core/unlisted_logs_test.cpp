/*
 * Checks which logs in a directory are reported because the log list does not name them. Each case
 * fills a fresh directory with a list and some files, then compares the names found with the
 * expected ones. A file is reported only if it is named like a node log and holds a line of the
 * given day.
 */
#include "core/unlisted_logs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "core/work_files.h"
#include "support/temp_dir.h"

namespace nv {
namespace {

const std::string kToday = "10:00 ANN LEE [1] - BOSTON on 3/20/97\r\n";
const std::string kYesterday = "10:00 ANN LEE [1] - BOSTON on 3/19/97\r\n";

// The order is that of text, not of numbers, so ACTIVITY.10 comes before ACTIVITY.9.
TEST(UnlistedLogs, ALogTheListLacksIsNamedWhenItHoldsALineOfTheDay) {
  const struct {
    const char* what;
    const char* list;  // nullptr: no log list
    std::map<std::string, std::string> files;
    std::vector<std::string> named;
  } cases[] = {
      {"a node added after the list was made",
       "ACTIVITY.1\r\n",
       {{"ACTIVITY.1", kToday}, {"ACTIVITY.5", kYesterday + kToday}},
       {"ACTIVITY.5"}},
      {"no line of the day", "ACTIVITY.1\r\n", {{"ACTIVITY.5", kYesterday}}, {}},
      {"the list names it in another spelling of the same file",
       "ACTIVITY.5.\r\n",
       {{"ACTIVITY.5", kToday}},
       {}},
      {"work files and other names are no node logs",
       "ACTIVITY.1\r\n",
       {{"ACTIVITY.TMP", kToday},
        {"WILDCAT.LOG", kToday},
        {"NVTRIM01.OLD", kToday},
        {"XACTIVITY.2", kToday}},
       {}},
      {"in the order of their names",
       "",
       {{"ACTIVITY.9", kToday}, {"ACTIVITY.10", kToday}, {"ACTIVITY", kToday}},
       {"ACTIVITY", "ACTIVITY.10", "ACTIVITY.9"}},
      {"no log list: no log was read at all, as the run says",
       nullptr,
       {{"ACTIVITY.5", kToday}},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    nvtest::TempDir dir;
    // An empty list is not the same as none: with an empty one every log of the day is reported,
    // with none nothing is.
    if (c.list) nvtest::WriteFile(dir.File(kLogListName), c.list);
    for (const auto& [name, bytes] : c.files) nvtest::WriteFile(dir.File(name), bytes);
    std::filesystem::create_directory(dir.File("ACTIVITY.7"));  // a folder is no log
    EXPECT_EQ(FindUnlistedLogs(dir.path, "3/20/97"), c.named);
  }
  // An empty log path names no directory to search and gives an empty result.
  EXPECT_EQ(FindUnlistedLogs("", "3/20/97"), std::vector<std::string>{});
}

}  // namespace
}  // namespace nv
