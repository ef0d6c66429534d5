// Whether two paths name one file, as the host resolves them: the comparison the bulletin paths
// are checked by.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/host.h"
#include "support/temp_dir.h"

namespace host {
namespace {

#ifdef _WIN32
constexpr bool kCaseIgnored = true;
// The system follows a link only to a file that is there.
constexpr bool kLinksToNothingFollowed = false;
#else
constexpr bool kCaseIgnored = false;
constexpr bool kLinksToNothingFollowed = true;
#endif

struct ResolvedPathTest : ::testing::Test {
  nvtest::TempDir dir;
  std::string logs = dir.File("logs");
  void SetUp() override {
    std::filesystem::create_directories(logs + "/sub");
    nvtest::WriteFile(logs + "/ACTIVITY.1", "log");
  }
  void ExpectSame(const std::string& a, const std::string& b, bool same, const char* what) {
    EXPECT_EQ(ResolvedPath(a) == ResolvedPath(b), same)
        << what << ": " << ResolvedPath(a) << " | " << ResolvedPath(b);
  }
};

TEST_F(ResolvedPathTest, SpellingsOfOneFileAndOfOthers) {
  const struct {
    const char* what;
    std::string a, b;
    bool same;
  } cases[] = {
      {"itself", logs + "/ACTIVITY.1", logs + "/ACTIVITY.1", true},
      {"..", logs + "/sub/../ACTIVITY.1", logs + "/ACTIVITY.1", true},
      {".", logs + "/./ACTIVITY.1", logs + "/ACTIVITY.1", true},
      {"the program's separator", JoinPath(logs, "ACTIVITY.1"), logs + "/ACTIVITY.1", true},
      {"trailing dot and blank", logs + "/ACTIVITY.1. ", logs + "/ACTIVITY.1", true},
      {"a file not there yet", logs + "/sub/../NEW.TXT", logs + "/NEW.TXT", true},
      {"in a directory not there yet", logs + "/no/../NEW.TXT", logs + "/NEW.TXT", true},
      {"letter case", logs + "/activity.1", logs + "/ACTIVITY.1", kCaseIgnored},
      {"letter case of a file not there", logs + "/Sub/New.Txt", logs + "/SUB/NEW.TXT",
       kCaseIgnored},
      // Former near misses: names that only begin alike, and one name in two directories.
      {"another name", logs + "/ACTIVITY.10", logs + "/ACTIVITY.1", false},
      {"another directory", logs + "/sub/ACTIVITY.1", logs + "/ACTIVITY.1", false},
      {"the directory itself", logs, logs + "/ACTIVITY.1", false},
  };
  for (const auto& c : cases) ExpectSame(c.a, c.b, c.same, c.what);
}

// The links a SysOp makes: to the log directory, to a log, to a log the BBS has not made yet.
TEST_F(ResolvedPathTest, LinksLeadToWhatTheyName) {
  namespace fs = std::filesystem;
  std::error_code failed;
  fs::create_directory_symlink(logs, dir.File("to logs"), failed);
  if (failed) GTEST_SKIP() << "no symbolic links here: " << failed.message();
  fs::create_directories(dir.File("pub"));
  fs::create_symlink(logs + "/ACTIVITY.1", dir.File("pub/today.ans"));
  fs::create_symlink(logs + "/ACTIVITY.9", dir.File("pub/later.ans"));
  fs::create_directory_symlink(logs + "/sub", dir.File("to sub"));
  fs::create_symlink("loop", dir.File("pub/loop"));
  const struct {
    const char* what;
    std::string a, b;
    bool same;
  } cases[] = {
      {"a linked directory", dir.File("to logs/ACTIVITY.1"), logs + "/ACTIVITY.1", true},
      {"a linked file", dir.File("pub/today.ans"), logs + "/ACTIVITY.1", true},
      {"a link to a file not there yet", dir.File("pub/later.ans"), logs + "/ACTIVITY.9",
       kLinksToNothingFollowed},
      {".. after a link leaves its target", dir.File("to sub/../ACTIVITY.1"), logs + "/ACTIVITY.1",
       true},
      {"a file beside a link", dir.File("pub/other.ans"), logs + "/other.ans", false},
      {"a loop of links ends", dir.File("pub/loop"), logs + "/ACTIVITY.1", false},
  };
  for (const auto& c : cases) ExpectSame(c.a, c.b, c.same, c.what);
}

}  // namespace
}  // namespace host
