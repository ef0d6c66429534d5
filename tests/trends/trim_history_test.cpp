// The days a trim cuts lines of after its cutoff day, found in a large log searched in parts at
// once: a line that begins just at the border of two parts, and one that ends there, are each
// found once.
#include "trends/trim_history.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "history/history_file.h"
#include "support/temp_dir.h"

namespace nv::trends {
namespace {

std::string Query(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::string out;
  sqlite3_exec(
      db, sql,
      [](void* to, int n, char** values, char**) {
        for (int i = 0; i < n; ++i) *static_cast<std::string*>(to) += std::string(values[i]) + "\n";
        return 0;
      },
      &out, nullptr);
  sqlite3_close(db);
  return out;
}

// A line of exactly 64 bytes with its CR LF, naming `key`.
std::string Line64(const std::string& key) {
  std::string line = "10:00 CALLER [1] - TOWN on " + key;
  line.resize(62, ' ');
  return line + "\r\n";
}

TEST(TrimHistoryTest, DaysOfLinesInThePartCutAreFoundAcrossItsParts) {
  nvtest::TempDir dir;
  constexpr size_t kLines = 327680;  // 20 MB of lines of 3/12/97: four parts of 81920 lines
  std::string log;
  log.reserve(kLines * 64 + 256);
  for (size_t i = 0; i < kLines; ++i) {
    const char* key = i == 1000     ? "3/19/97"
                      : i == 81920  ? "3/16/97"
                      : i == 163839 ? "3/17/97"
                                    : "3/12/97";
    log += Line64(key);
  }
  log += Line64("3/13/97") + std::string(40, '-') + "\r\n";
  nvtest::WriteFile(dir.File("ACTIVITY.1"), log);
  nvtest::WriteFile(dir.File("NVTALLY.ACT"), "ACTIVITY.1\r\n");
  Settings settings;
  settings.log_path = dir.path;
  ASSERT_FALSE(StoreDaysBeforeTrim(settings, dir.path, {1997, 3, 20}, "3/13/97"));
  EXPECT_EQ(Query(host::NativePath(history::HistoryPath(dir.path)),
                  "SELECT date FROM cut_days ORDER BY date"),
            "1997-03-16\n1997-03-17\n1997-03-19\n");
}

}  // namespace
}  // namespace nv::trends
