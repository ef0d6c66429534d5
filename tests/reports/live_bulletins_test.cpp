// The bulletins that follow the board against the batch run: after every look, each bulletin
// must hold to the byte what "nvtally OUTPUT" writes from the same bytes of the logs, however the
// BBS's writes fall, across a midnight, a trim and a log that goes; and no tally file is written.
#include "reports/live_bulletins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "core/failure_text.h"
#include "core/startup.h"
#include "core/today_key.h"
#include "core/work_files.h"
#include "log_generator.h"
#include "maintenance/trim_logs.h"
#include "support/temp_dir.h"

namespace nv {
namespace {

using nvtest::Crlf;
using nvtest::ReadFile;

const std::string kSep(40, '-');

struct LiveDir {
  nvtest::TempDir dir;
  nvtest::ScriptedMessages messages;
  Program program;
  LiveBulletins live;

  explicit LiveDir(const host::Date& day) {
    nvtest::PrepareProgram(program, dir.path, day, &messages);
    Configure(program);
    KeepTallyInMemory(program.tally);
  }
  void Configure(Program& p, const std::string& prefix = "") const {
    p.settings.bbs_name = "The Live BBS";
    p.settings.default_from = "Somewhere, USA";
    p.settings.ansi_bulletin_path = dir.File(prefix + "NVTALLY.BBS");
    p.settings.html_bulletin_path = dir.File(prefix + "NVTALLY.HTM");
  }
  // The batch run on the same bytes, its bulletins beside the followed ones.
  std::pair<std::string, std::string> Batch() const {
    nvtest::ScriptedMessages batch_messages;
    Program batch;
    nvtest::PrepareProgram(batch, dir.path, program.today, &batch_messages);
    batch.today = host::Today();
    batch.today_key = MakeDateKey(batch.today);
    Configure(batch, "BATCH-");
    // In memory, as a batch run beside the windows, so that a tally file could only be the
    // follower's.
    KeepTallyInMemory(batch.tally);
    EXPECT_TRUE(ScanActivityLogs(batch));
    EXPECT_FALSE(RunBulletins(batch).has_value());
    return {ReadFile(dir.File("BATCH-NVTALLY.BBS")), ReadFile(dir.File("BATCH-NVTALLY.HTM"))};
  }
  LiveLook Look() { return LookAndWrite(program, live); }
  void ExpectLookEqualsBatch(const std::string& what) {
    SCOPED_TRACE(what);
    const LiveLook look = Look();
    const auto [ansi, html] = Batch();
    EXPECT_EQ(ReadFile(dir.File("NVTALLY.BBS")), ansi) << what;
    EXPECT_EQ(ReadFile(dir.File("NVTALLY.HTM")), html) << what;
    EXPECT_FALSE(nvtest::FileExists(dir.File(kCallerFileName)));
    EXPECT_FALSE(nvtest::FileExists(dir.File(kDoorFileName)));
    EXPECT_TRUE(messages.shown.empty());
    (void)look;
  }
  void Append(const std::string& name, const std::string& bytes) {
    nvtest::WriteFile(dir.File(name), ReadFile(dir.File(name)) + bytes);
  }
};

// Generated boards written out in pieces cut at random bytes, the logs interleaved at random.
TEST(LiveBulletins, EveryLookEqualsTheBatchRunOnTheSameBytes) {
  const struct {
    nvgen::Day today;
    int nodes, sessions;
    bool hostile;
  } cases[] = {{{1997, 3, 20}, 3, 10, false}, {{2005, 1, 2}, 2, 8, true}};
  for (const auto& c : cases) {
    nvtest::TempDir whole;
    nvgen::LogOptions options;
    options.today = c.today;
    options.nodes = c.nodes;
    options.days = 2;
    options.sessions_per_day = c.sessions;
    options.hostile = c.hostile;
    options.seed = 7;
    ASSERT_TRUE(nvgen::WriteLogSet(options, whole.path));
    LiveDir l({c.today.year, c.today.month, c.today.day});
    std::filesystem::copy_file(whole.File(kLogListName), l.dir.File(kLogListName));
    std::mt19937_64 random(7);
    std::vector<std::pair<std::string, std::string>> rest;  // log, what is still to come
    for (int node = 1; node <= c.nodes; ++node) {
      const std::string name = "ACTIVITY." + std::to_string(node);
      const std::string log = ReadFile(whole.File(name));
      const size_t at = std::min(log.find(nvgen::DateKey(c.today)), log.size());
      nvtest::WriteFile(l.dir.File(name), log.substr(0, at));
      rest.push_back({name, log.substr(at)});
    }
    l.ExpectLookEqualsBatch("the logs up to today");
    for (int step = 0; !rest.empty(); ++step) {
      const size_t which = random() % rest.size();
      auto& [name, bytes] = rest[which];
      const size_t size = std::min<size_t>(bytes.size(), 1 + random() % 300);
      l.Append(name, bytes.substr(0, size));
      bytes.erase(0, size);
      if (bytes.empty()) rest.erase(rest.begin() + static_cast<long>(which));
      l.ExpectLookEqualsBatch("step " + std::to_string(step));
      if (::testing::Test::HasFailure()) return;
    }
    EXPECT_NE(ReadFile(l.dir.File("NVTALLY.BBS")).find("@PAUSE@"), std::string::npos);
  }
}

// The named changes on a small board, one after the other; a look that finds nothing new
// replaces nothing.
TEST(LiveBulletins, EachKindOfChangeEqualsTheBatchRun) {
  LiveDir l({1997, 3, 20});
  nvtest::WriteFile(l.dir.File(kLogListName), Crlf({"ACTIVITY.1", "ACTIVITY.2"}));
  nvtest::WriteFile(l.dir.File("ACTIVITY.1"), Crlf({kSep, "10:00 OLD ONE [1] - X on 3/18/97",
                                                    "10:01 Signed off", kSep, "09:00 Node up"}));
  nvtest::WriteFile(l.dir.File("ACTIVITY.2"), Crlf({kSep}));
  l.ExpectLookEqualsBatch("no session today");
  EXPECT_TRUE(l.Look().replaced.empty());

  const struct {
    const char* what;
    const char* log;
    std::string bytes;
  } appends[] = {
      {"a session's header", "ACTIVITY.2", Crlf({"10:00 JOHN DOE [1] - DALLAS on 3/20/97"})},
      {"a door, half its line", "ACTIVITY.2", "10:02 Door - LORD   "},
      {"the line's other half", "ACTIVITY.2", Crlf({"       Running door"})},
      {"a sign-off", "ACTIVITY.2", Crlf({"10:09 Signed off", kSep})},
      {"a session in an earlier log", "ACTIVITY.1",
       Crlf({"", kSep, "11:00 ANN LEE [2] - BOSTON on 3/20/97", "11:30 Signed off", kSep})},
      {"the same caller again", "ACTIVITY.2",
       Crlf({"12:00 JOHN DOE [1] - PARIS on 3/20/97", "12:20 Signed off", kSep})},
  };
  for (const auto& a : appends) {
    l.Append(a.log, a.bytes);
    l.ExpectLookEqualsBatch(a.what);
  }
  EXPECT_NE(ReadFile(l.dir.File("NVTALLY.BBS")).find("ANN LEE"), std::string::npos);

  // A trim rewrites ACTIVITY.1 shorter: the day's figures stay.
  nvtest::WriteFile(l.dir.File(kServerLogName), "");
  l.program.settings.trim_days = "1";
  ASSERT_EQ(WriteLastTrim(l.dir.path, "3/19/97"), host::IoError::None);
  ASSERT_EQ(TrimLogsOnce(l.program, {}).outcome, TrimOutcome::Trimmed);
  l.ExpectLookEqualsBatch("after a trim");

  std::filesystem::remove(l.dir.File("ACTIVITY.2"));
  l.ExpectLookEqualsBatch("a log gone");
  EXPECT_EQ(l.Look().status, kExitSomeLogsUnread);
  EXPECT_EQ(ReadFile(l.dir.File("NVTALLY.BBS")).find("JOHN DOE"), std::string::npos);

  nvtest::FixClock({1997, 3, 21});
  l.Append("ACTIVITY.1", Crlf({"00:01 SUE [1] - ROME on 3/21/97", "00:02 Signed off", kSep}));
  l.ExpectLookEqualsBatch("after midnight");
  EXPECT_NE(ReadFile(l.dir.File("NVTALLY.BBS")).find("3/21/97"), std::string::npos);
  EXPECT_EQ(ReadFile(l.dir.File("NVTALLY.BBS")).find("ANN LEE"), std::string::npos);
}

// What cannot be read or written is said at each look (the caller tells each once) and leaves
// the bulletins as they stand; a bulletin that failed is written at the first look that can,
// with no change to the logs.
TEST(LiveBulletins, FailuresLeaveTheBulletinsAndAreTriedAgain) {
  LiveDir l({1997, 3, 20});
  LiveLook look = l.Look();
  EXPECT_EQ(look.status, kExitNoLogList);
  EXPECT_EQ(look.troubles, std::vector<std::string>{"cannot read the log list " +
                                                    QuotedPath(LogDir(l.dir.path).LogList()) +
                                                    ": file not found"});
  EXPECT_FALSE(nvtest::FileExists(l.dir.File("NVTALLY.BBS")));

  nvtest::WriteFile(l.dir.File(kLogListName), Crlf({"ACTIVITY.1"}));
  nvtest::WriteFile(l.dir.File("ACTIVITY.1"),
                    Crlf({kSep, "10:00 JOHN DOE [1] - DALLAS on 3/20/97", "10:09 Signed off"}));
  const std::string away = l.dir.File("away");
  l.program.settings.html_bulletin_path = away + "/NVTALLY.HTM";
  look = l.Look();
  EXPECT_EQ(look.status, kExitBulletinFailure);
  EXPECT_EQ(look.replaced, std::vector<std::string>{"ANSI bulletin"});
  ASSERT_EQ(look.troubles.size(), 1u);
  EXPECT_EQ(look.troubles[0],
            "cannot write " + QuotedPath(away + "/NVTALLY.HTM") + ": path not found");

  std::filesystem::create_directory(away);
  look = l.Look();
  EXPECT_FALSE(look.changed);
  EXPECT_EQ(look.status, kExitOk);
  EXPECT_EQ(look.replaced, std::vector<std::string>{"HTML bulletin"});
  EXPECT_NE(ReadFile(away + "/NVTALLY.HTM").find("JOHN DOE"), std::string::npos);
  EXPECT_TRUE(l.Look().replaced.empty());
}

}  // namespace
}  // namespace nv
