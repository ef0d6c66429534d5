// Following the board against a fresh start: after every update, the tally files must hold to
// the byte what a fresh scan of the same bytes writes, however the BBS's writes fall (a line cut
// in two, half a session, a session in an earlier log than the one changed last), across a
// midnight, a trim, and a log that goes and comes back.
#include "core/follow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/rewrite_mark.h"
#include "core/scan.h"
#include "core/tally.h"
#include "core/today_key.h"
#include "core/work_files.h"
#include "log_generator.h"
#include "maintenance/live_rewrite.h"
#include "maintenance/trim_logs.h"
#include "support/temp_dir.h"

namespace nv {
namespace {

const std::string kCrLf = "\r\n";
const std::string kSep(40, '-');

struct Tallies {
  std::string callers, doors;
  bool operator==(const Tallies&) const = default;
};

Tallies ReadTallies(const std::string& dir) {
  const auto read = [&](const char* name) {
    const std::string path = dir + "/" + name;
    return nvtest::FileExists(path) ? nvtest::ReadFile(path) : std::string("(none)");
  };
  return {read(kCallerFileName), read(kDoorFileName)};
}

// A following window's logic on a board in a temporary directory, beside fresh starts.
struct FollowedDir {
  nvtest::TempDir dir;
  host::Date day{1997, 3, 20};
  nvtest::ScriptedMessages messages;
  Program program;
  FollowedBoard board;
  LogWaits waits{std::chrono::milliseconds(50), std::chrono::milliseconds(50)};

  FollowedDir() { Start(day); }
  void Start(const host::Date& d) {
    day = d;
    nvtest::PrepareProgram(program, dir.path, day, &messages);
  }
  BoardTally Update() {
    ReadBoard(board, dir.path, waits);
    BoardTally tally = TallyBoard(board, program);
    CloseEveryFile(program);
    return tally;
  }
  Tallies Fresh() {
    nvtest::ScriptedMessages fresh_messages;
    Program fresh;
    nvtest::PrepareProgram(fresh, dir.path, day, &fresh_messages);
    fresh.settings.default_from = program.settings.default_from;
    EXPECT_TRUE(ScanActivityLogs(fresh));
    CloseEveryFile(fresh);
    return ReadTallies(dir.path);
  }
  // The update's tally files, then a fresh scan's of the same bytes.
  void ExpectUpdateIsFresh(const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(Update().written);
    const Tallies followed = ReadTallies(dir.path);
    EXPECT_TRUE(followed == Fresh()) << what;
    EXPECT_TRUE(messages.shown.empty());
  }
  void Append(const std::string& name, const std::string& bytes) {
    nvtest::WriteFile(dir.File(name), nvtest::ReadFile(dir.File(name)) + bytes);
  }
};

// Generated boards written out piece by piece, the pieces of the logs interleaved at random and
// cut at random bytes, so every kind of append happens: whole and half sessions, a line in two
// writes, door and sign-off lines, a write to an earlier log than the last one.
TEST(FollowTest, EveryUpdateEqualsAFreshScanOfTheSameBytes) {
  struct Case {
    nvgen::Day today;
    int nodes, sessions, bots;
    bool hostile;
    int seeds;
  };
  const Case cases[] = {{{1997, 3, 20}, 3, 12, 0, false, 2},
                        {{2005, 1, 2}, 4, 10, 20, true, 2},
                        {{1999, 12, 31}, 2, 8, 0, true, 2}};
  int updates_with_callers = 0;
  for (const Case& c : cases) {
    for (int seed = 1; seed <= c.seeds; ++seed) {
      SCOPED_TRACE("seed " + std::to_string(seed));
      nvtest::TempDir whole;
      nvgen::LogOptions options;
      options.today = c.today;
      options.nodes = c.nodes;
      options.days = 2;
      options.sessions_per_day = c.sessions;
      options.bot_names = c.bots;
      options.hostile = c.hostile;
      options.seed = static_cast<uint64_t>(seed);
      ASSERT_TRUE(nvgen::WriteLogSet(options, whole.path));

      FollowedDir f;
      f.Start({c.today.year, c.today.month, c.today.day});
      f.program.settings.default_from = "Somewhere, USA";
      std::filesystem::copy_file(whole.File(kLogListName), f.dir.File(kLogListName));
      std::mt19937_64 random(static_cast<uint64_t>(seed));
      struct Pending {
        std::string name;
        std::vector<std::string> pieces;
      };
      std::vector<Pending> pending;
      const std::string key = nvgen::DateKey(c.today);
      for (int node = 1; node <= c.nodes; ++node) {
        const std::string name = "ACTIVITY." + std::to_string(node);
        const std::string log = nvtest::ReadFile(whole.File(name));
        // Up to a little before today's first line at the start; the rest in pieces.
        const size_t today_at = std::min(log.find(key), log.size());
        size_t at = today_at - std::min<size_t>(today_at, random() % 400);
        nvtest::WriteFile(f.dir.File(name), log.substr(0, at));
        Pending p{name, {}};
        while (at < log.size()) {
          const size_t size = 1 + random() % (random() % 3 == 0 ? 2000 : 120);
          p.pieces.push_back(log.substr(at, size));
          at += size;
        }
        std::reverse(p.pieces.begin(), p.pieces.end());
        pending.push_back(std::move(p));
      }
      f.ExpectUpdateIsFresh("the logs up to today");
      for (int step = 0; !pending.empty(); ++step) {
        const size_t which = random() % pending.size();
        Pending& p = pending[which];
        f.Append(p.name, p.pieces.back());
        p.pieces.pop_back();
        if (p.pieces.empty()) pending.erase(pending.begin() + static_cast<long>(which));
        f.ExpectUpdateIsFresh("step " + std::to_string(step) + ", " + p.name);
        if (ReadTallies(f.dir.path).callers.size() > kCallerRecordLength) ++updates_with_callers;
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
  EXPECT_GT(updates_with_callers, 100);
}

// The named appends on a small board, one after the other.
TEST(FollowTest, EachKindOfAppendEqualsAFreshScan) {
  FollowedDir f;
  nvtest::WriteFile(f.dir.File(kLogListName), "ACTIVITY.1" + kCrLf + "ACTIVITY.2" + kCrLf);
  nvtest::WriteFile(f.dir.File("ACTIVITY.1"), "09:00 Node 1 up" + kCrLf + kSep + kCrLf);
  nvtest::WriteFile(f.dir.File("ACTIVITY.2"), kSep + kCrLf);
  f.ExpectUpdateIsFresh("no session");
  const struct {
    const char* what;
    const char* log;
    std::string bytes;
  } appends[] = {
      {"a whole session", "ACTIVITY.2",
       "10:00 JOHN DOE [1] - DALLAS on 3/20/97" + kCrLf + "10:05 Signed off" + kCrLf + kSep +
           kCrLf},
      {"half a session", "ACTIVITY.1", "11:00 ANN LEE [2] - BOSTON on 3/20/97" + kCrLf},
      {"a door line", "ACTIVITY.1", "11:02 Door - LORD          Running door" + kCrLf},
      {"half a line", "ACTIVITY.1", "11:03 File X.ZIP down"},
      {"its other half", "ACTIVITY.1", "loaded" + kCrLf},
      {"a sign-off", "ACTIVITY.1", "11:09 Signed off" + kCrLf},
      {"the session's end", "ACTIVITY.1", kSep + kCrLf},
      {"an earlier log: the same caller first", "ACTIVITY.1",
       "12:00 JOHN DOE [1] - PARIS on 3/20/97" + kCrLf + "12:01 Wrote message" + kCrLf + kSep +
           kCrLf},
      {"a failed login", "ACTIVITY.2",
       "13:00 BOT [3] - NOWHERE on 3/20/97" + kCrLf + "13:00 X failed password check" + kCrLf},
  };
  for (const auto& a : appends) {
    f.Append(a.log, a.bytes);
    f.ExpectUpdateIsFresh(a.what);
  }
  f.Update();
  EXPECT_FALSE(f.board.changed);  // nothing written: nothing to tally again

  // A session begun and not ended: its caller is on line now, by node log, from the header line
  // on, though a scan sees no header in a log's last line.
  f.Append("ACTIVITY.2", kSep + kCrLf + "14:00 SUE [1] - ROME on 3/20/97" + kCrLf);
  const BoardTally tally = f.Update();
  ASSERT_EQ(tally.on_line.size(), 1u);
  EXPECT_EQ(tally.on_line[0].log_name, "ACTIVITY.2");
  EXPECT_EQ(tally.on_line[0].caller, "SUE");
}

// On line is the last session of the day in a log whose header has been read and that no
// sign-off, failed check or separator line has followed yet, whatever the parser keeps open.
TEST(FollowTest, OnLineIsTheLastSessionNotYetEnded) {
  const std::string john = "10:00 JOHN DOE [1] - DALLAS on 3/20/97" + kCrLf;
  const struct {
    const char* what;
    std::string log;
    const char* on_line;  // "" for nobody
  } cases[] = {
      {"signed on", john + "10:01 Wrote message" + kCrLf, "JOHN DOE"},
      {"signed off", john + "10:05 Signed off normally" + kCrLf, ""},
      {"signed off, a line after",
       john + "10:05 Signed off normally" + kCrLf + "10:05 Hung up" + kCrLf, ""},
      {"a failed check", john + "10:00 JOHN DOE failed password check" + kCrLf, ""},
      {"a separator", john + kSep + kCrLf, ""},
      {"the next caller after a sign-off",
       john + "10:05 Signed off" + kCrLf + "10:06 ANN LEE [1] - BOSTON on 3/20/97" + kCrLf,
       "ANN LEE"},
      {"a header of another day", "10:00 OLD ONE [1] - X on 3/19/97" + kCrLf, ""},
      {"a header still being written", "10:00 ANN LEE [1] - BOSTON on 3/20/97", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FollowedDir f;
    nvtest::WriteFile(f.dir.File(kLogListName), "ACTIVITY.1" + kCrLf);
    nvtest::WriteFile(f.dir.File("ACTIVITY.1"), kSep + kCrLf + c.log);
    const BoardTally tally = f.Update();
    std::string on_line;
    for (const OnLine& o : tally.on_line) on_line += o.caller;
    EXPECT_EQ(on_line, c.on_line);
  }
}

TEST(FollowTest, AtMidnightTheNewDayStartsAsAStartWould) {
  FollowedDir f;
  nvtest::WriteFile(f.dir.File(kLogListName), "ACTIVITY.1" + kCrLf);
  nvtest::WriteFile(
      f.dir.File("ACTIVITY.1"),
      kSep + kCrLf + "23:50 JOHN DOE [1] - DALLAS on 3/20/97" + kCrLf + "23:58 Signed off" + kCrLf);
  f.ExpectUpdateIsFresh("before midnight");
  EXPECT_EQ(f.program.today_key, "3/20/97");
  nvtest::FixClock({1997, 3, 21});
  f.day = {1997, 3, 21};
  f.Append("ACTIVITY.1", kSep + kCrLf + "00:01 ANN LEE [1] - BOSTON on 3/21/97" + kCrLf +
                             "00:02 Signed off" + kCrLf);
  f.ExpectUpdateIsFresh("after midnight");
  EXPECT_EQ(f.program.today_key, "3/21/97");
  EXPECT_TRUE(f.board.new_day);
  EXPECT_NE(ReadTallies(f.dir.path).callers.find("ANN LEE"), std::string::npos);
  EXPECT_EQ(ReadTallies(f.dir.path).callers.find("JOHN DOE"), std::string::npos);
}

// The trimmer's rewrite makes the log shorter; an editor's save of the same length changes the
// bytes before where the last reading stopped; a log deleted and written again starts afresh.
TEST(FollowTest, RewrittenAndReturningLogsAreReadAgain) {
  FollowedDir f;
  const std::string old_day = kSep + kCrLf + "10:00 OLD ONE [1] - X on 3/18/97" + kCrLf +
                              "10:01 Signed off" + kCrLf + kSep + kCrLf +
                              "11:00 KEPT ONE [1] - Y on 3/19/97" + kCrLf + kSep + kCrLf;
  const std::string today = "10:00 JOHN DOE [1] - DALLAS on 3/20/97" + kCrLf +
                            "10:04 Wrote message" + kCrLf + kSep + kCrLf;
  nvtest::WriteFile(f.dir.File(kLogListName), "ACTIVITY.1" + kCrLf + "ACTIVITY.2" + kCrLf);
  nvtest::WriteFile(f.dir.File("ACTIVITY.1"), old_day + today);
  nvtest::WriteFile(f.dir.File("ACTIVITY.2"), kSep + kCrLf + today);
  f.ExpectUpdateIsFresh("at the start");

  nvtest::WriteFile(f.dir.File("WILDCAT.LOG"), "");
  f.program.settings.trim_days = "1";
  ASSERT_EQ(WriteLastTrim(f.dir.path, "3/19/97"), host::IoError::None);
  ASSERT_EQ(TrimLogsOnce(f.program, {}).outcome, TrimOutcome::Trimmed);
  ASSERT_LT(nvtest::ReadFile(f.dir.File("ACTIVITY.1")).size(), (old_day + today).size());
  f.ExpectUpdateIsFresh("after a trim");

  std::string edited = nvtest::ReadFile(f.dir.File("ACTIVITY.1"));
  edited.replace(edited.find("JOHN DOE"), 8, "JANE DOE");
  nvtest::WriteFile(f.dir.File("ACTIVITY.1"), edited);
  f.ExpectUpdateIsFresh("after an edit of the same length");
  EXPECT_NE(ReadTallies(f.dir.path).callers.find("JANE DOE"), std::string::npos);

  std::filesystem::remove(f.dir.File("ACTIVITY.2"));
  f.ExpectUpdateIsFresh("with a log gone");
  EXPECT_EQ(f.program.scan.unread.size(), 1u);
  nvtest::WriteFile(f.dir.File("ACTIVITY.2"),
                    kSep + kCrLf + "15:00 SUE [1] - ROME on 3/20/97" + kCrLf);
  f.ExpectUpdateIsFresh("with the log back, begun afresh");
  EXPECT_TRUE(f.program.scan.Complete());

  nvtest::WriteFile(f.dir.File("ACTIVITY.3"), kSep + kCrLf + today);
  f.Append(kLogListName, "ACTIVITY.3" + kCrLf);
  f.ExpectUpdateIsFresh("with a log added to the list");
}

// The editor's own save changes a caller's name to one of as many letters far before the end,
// where no look at the bytes near the last reading's end could see it: the save's rewrite mark
// tells, and the log is read afresh, also after later appends.
TEST(FollowTest, ASaveOfTheSameLengthFarBackIsReadAfresh) {
  FollowedDir f;
  std::string log = kSep + kCrLf + "10:00 JOHN DOE [1] - DALLAS on 3/20/97" + kCrLf +
                    "10:04 Signed off" + kCrLf + kSep + kCrLf;
  for (int i = 0; log.size() < (12 << 10); ++i) {
    log += "11:00 CALLER " + std::to_string(i) + " [1] - TOWN on 3/20/97" + kCrLf +
           "11:01 Signed off" + kCrLf + kSep + kCrLf;
  }
  nvtest::WriteFile(f.dir.File(kLogListName), "ACTIVITY.1" + kCrLf);
  nvtest::WriteFile(f.dir.File("ACTIVITY.1"), log);
  f.ExpectUpdateIsFresh("at the start");

  std::string edited = log;
  edited.replace(edited.find("JOHN DOE"), 8, "JANE DOE");
  ASSERT_EQ(RewriteLive({f.dir.File("ACTIVITY.1"), true, log, edited}), LiveRewriteResult::Saved);
  f.ExpectUpdateIsFresh("after the save");
  EXPECT_NE(ReadTallies(f.dir.path).callers.find("JANE DOE"), std::string::npos);
  f.Append("ACTIVITY.1", "12:00 SUE [1] - ROME on 3/20/97" + kCrLf + kSep + kCrLf);
  f.ExpectUpdateIsFresh("after an append");
  EXPECT_EQ(ReadTallies(f.dir.path).callers.find("JOHN DOE"), std::string::npos);
}

// The mark of a rewrite, as any reader in any process finds it later: changed by each rewrite
// of its own file only, never back to a value it had, and unknown (read as changed) when the
// marks cannot be read whole.
TEST(RewriteMarks, EachRewriteChangesItsFilesMarkAlone) {
  nvtest::TempDir dir;
  const std::string one = dir.File("ACTIVITY.1"), two = dir.File("ACTIVITY.2");
  const RewriteMark never = ReadRewriteMark(one);
  EXPECT_TRUE(NotRewrittenSince(never, ReadRewriteMark(one)));
  ASSERT_EQ(MarkRewrite(one), host::IoError::None);
  const RewriteMark first = ReadRewriteMark(one);
  EXPECT_FALSE(NotRewrittenSince(never, first));
  EXPECT_TRUE(NotRewrittenSince(never, ReadRewriteMark(two)));
  ASSERT_EQ(MarkRewrite(two), host::IoError::None);
  EXPECT_TRUE(NotRewrittenSince(first, ReadRewriteMark(one)));
  ASSERT_EQ(MarkRewrite(one), host::IoError::None);
  EXPECT_FALSE(NotRewrittenSince(first, ReadRewriteMark(one)));

  // a record damaged: every mark unknown until a rewrite writes its own again
  const std::string marks = dir.File(kRewriteMarksName);
  std::string bytes = nvtest::ReadFile(marks);
  const std::string whole = bytes;
  bytes[140] ^= 1;
  nvtest::WriteFile(marks, bytes);
  EXPECT_FALSE(ReadRewriteMark(one).known);
  EXPECT_FALSE(NotRewrittenSince(first, ReadRewriteMark(one)));
  // and a record lost altogether never gives its file a mark it had
  nvtest::WriteFile(marks, whole.substr(0, 128));
  const RewriteMark lost = ReadRewriteMark(two);
  ASSERT_EQ(MarkRewrite(two), host::IoError::None);
  EXPECT_FALSE(NotRewrittenSince(lost, ReadRewriteMark(two)));
}

}  // namespace
}  // namespace nv
