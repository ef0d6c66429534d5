/*
 * Checks how a number of trim days becomes a cutoff day, and how a trim cuts logs at the first
 * line that holds that day. The fixture fixes the date and lays out a log directory; a test then
 * changes logs, list, settings or last trim day, runs the trim, and reads back the files and the
 * recorded messages. A finished trim records today in NVTALLY.DAT and adds a message, and both
 * outlast the call. A test that trims repeatedly therefore has to restore the day and clear the
 * messages between runs.
 */
#include "maintenance/trim_logs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>

#include "maintenance/cutoff_key.h"
#include "support/other_process_lock.h"
#include "support/program_test.h"
#include "support/temp_dir.h"

namespace nv {
namespace {

using nvtest::Crlf;
using nvtest::FileExists;
using nvtest::ReadFile;
using nvtest::WriteFile;

// Parentheses give forty dashes; braces would pick the initializer-list constructor and make a
// string of two characters.
const std::string kSep(40, '-');

// A key has no leading zeros in month and day but two digits for the year: five days back from
// 1/10/2005 is "1/5/05". The cases around March 1 tell a leap year from a common one.
TEST(CutoffKey, CountsBackFromToday) {
  const struct {
    host::Date today;
    const char* trim_days;
    const char* key;
  } cases[] = {
      {{1997, 3, 20}, "7", "3/13/97"},
      {{1997, 3, 20}, " 7 ", "3/13/97"},
      {{1997, 3, 20}, "0", "3/20/97"},
      {{1997, 3, 20}, "ALL", "3/20/97"},  // no digits: no days
      {{1997, 3, 20}, "-3", "3/23/97"},   // a day after today
      {{1997, 3, 20}, "2.5", "3/18/97"},  // the fraction is dropped
      {{1997, 3, 20}, "10 days", "3/10/97"},
      {{1997, 3, 1}, "1", "2/28/97"},
      {{1996, 3, 1}, "1", "2/29/96"},
      {{1998, 1, 1}, "1", "12/31/97"},
      {{2005, 1, 10}, "5", "1/5/05"},
      {{2000, 1, 1}, "1", "12/31/99"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CutoffKey(c.today, c.trim_days), c.key) << c.trim_days;
  }
  // A count too large for a 32-bit int yields no key at all, rather than a day worked out from a
  // wrapped number.
  EXPECT_FALSE(CutoffKey({1997, 3, 20}, "99999999999").has_value());
}

// LogPath with a log list, activity logs, the server log and NVTALLY.DAT, on 3/20/97.
struct TrimTest : nvtest::ProgramTest {
  // Counts calls of the callback handed to TrimLogs. GoogleTest builds a new fixture for each
  // test, so it starts at 0 there, but it adds up over several trims within one test.
  int centred = 0;

  void SetUp() override {
    StartOn({1997, 3, 20});
    program.settings.trim_days = "7";
    // Yesterday, so that today's trim is still due.
    WriteFile(dir.File("NVTALLY.DAT"), "3/19/97\r\n");
    // Has no line of the cutoff day 3/13/97, so a trim leaves it alone. It must exist all the
    // same, because a missing server log ends the trim before the message and the new day.
    WriteFile(dir.File("WILDCAT.LOG"), Crlf({"03:00 3/20/97 server up"}));
  }

  // ACTIVITY.1, ACTIVITY.2, ... with these contents, listed in that order.
  void Logs(const std::vector<std::string>& contents) {
    // File numbers start at 1 and the vector at 0, so contents[0] becomes ACTIVITY.1.
    std::string list;
    for (size_t i = 0; i < contents.size(); ++i) {
      WriteFile(Path(i + 1), contents[i]);
      list += "ACTIVITY." + std::to_string(i + 1) + "\r\n";
    }
    WriteFile(dir.File("NVTALLY.ACT"), list);
  }
  std::string Path(size_t node) const { return dir.File("ACTIVITY." + std::to_string(node)); }
  std::string Log(size_t node) const { return ReadFile(Path(node)); }

  void Trim() {
    TrimLogs(program, [this] { ++centred; });
  }
  // Looks at the first message, so a loop that does not clear the list would compare an earlier
  // run's text.
  std::string Shown() const { return messages.shown.empty() ? "" : messages.shown[0].text; }
  // What a run that ended early leaves: no message, the last trim's day unchanged.
  void ExpectEndedEarly() {
    // The day compared below is the one SetUp writes; a test that has changed it must write it
    // back before the trim.
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(ReadFile(dir.File("NVTALLY.DAT")), "3/19/97\r\n");
  }
};

// The cutoff day 3/13/97 stands at the end of the third line, so a match must not depend on the
// day's place in the line. The first two lines go, and the later separator stays.
const std::string kOldLog = Crlf({"09:00 3/12/97 an old line", kSep,
                                  "10:00 JOHN [1] - X on 3/13/97", kSep, "08:00 3/20/97 today"});
const std::string kTrimmedOldLog =
    Crlf({"10:00 JOHN [1] - X on 3/13/97", kSep, "08:00 3/20/97 today"});

TEST_F(TrimTest, TrimsEveryLogFromItsCutoffLine) {
  Logs({kOldLog, Crlf({"3/12/97 a", "3/12/97 b", "3/13/97 c", "3/14/97 d"})});
  WriteFile(dir.File("WILDCAT.LOG"), Crlf({"3/12/97 up", "3/13/97 call", "3/20/97 call"}));
  Trim();
  EXPECT_EQ(Log(1), kTrimmedOldLog);
  EXPECT_EQ(Log(2), Crlf({"3/13/97 c", "3/14/97 d"}));
  EXPECT_EQ(ReadFile(dir.File("WILDCAT.LOG")), Crlf({"3/13/97 call", "3/20/97 call"}));
  EXPECT_EQ(ReadFile(dir.File("NVTALLY.DAT")), "3/20/97\r\n");
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text,
            "Activity And Server Logs Have Been Trimmed To 7 Days From 3/13/97 To 3/20/97.");
  EXPECT_EQ(messages.shown[0].title, "NVTally Log Trimmer");
  EXPECT_EQ(messages.shown[0].icon, Icon::Information);
  EXPECT_EQ(messages.shown[0].buttons, Buttons::Ok);
  EXPECT_EQ(centred, 1);
  EXPECT_FALSE(FileExists(dir.File("ACTIVITY.TMP")));
  EXPECT_FALSE(FileExists(dir.File("WILDCAT.NEW")));
}

// CutoffKey takes text without digits as zero days, so NONE has to be caught before it. Otherwise
// the cut would fall on 3/20/97, and kOldLog, whose last line has that day, would shrink to that
// line.
TEST_F(TrimTest, NoTrimDaysTouchesNothing) {
  for (const char* days : {"", "   ", "NONE", "none", " NoNe  "}) {
    program.settings.trim_days = days;
    WriteFile(dir.File("NVTALLY.ACT"), "ACTIVITY.1\r\n");
    WriteFile(Path(1), kOldLog);
    Trim();
    EXPECT_EQ(Log(1), kOldLog) << days;
    EXPECT_FALSE(FileExists(dir.File("ACTIVITY.TMP"))) << days;
    EXPECT_FALSE(FileExists(dir.File("WILDCAT.NEW"))) << days;
    ExpectEndedEarly();
    EXPECT_EQ(centred, 0);
  }
}

// The test is for equality with today, not for order: 3/21/97, a day ahead, still trims. Blanks
// around the day and text after a comma do not count. A blank line is a day other than today and
// trims, while a file with no line at all ends the run as a missing one does.
TEST_F(TrimTest, TheDayOfTheLastTrimDecides) {
  const struct {
    const char* content;  // nullptr: no NVTALLY.DAT
    bool trims;
  } cases[] = {
      {"3/20/97\r\n", false}, {"  3/20/97  \r\n", false},
      {"3/20/97", false},     {"3/20/97,x\r\n", false},
      {"3/21/97\r\n", true},  {"3/19/97\r\n", true},
      {"\r\n", true},         {"", false},
      {nullptr, false},
  };
  for (const auto& c : cases) {
    Logs({kOldLog});
    if (c.content) {
      WriteFile(dir.File("NVTALLY.DAT"), c.content);
    } else {
      std::remove(dir.File("NVTALLY.DAT").c_str());
    }
    messages.shown.clear();
    Trim();
    const std::string label = c.content ? c.content : "(missing)";
    EXPECT_EQ(Log(1), c.trims ? kTrimmedOldLog : kOldLog) << label;
    EXPECT_EQ(messages.shown.size(), c.trims ? 1u : 0u) << label;
    // The other cases leave their own content in the file, or no file, so there is no common day
    // to compare.
    if (c.trims) {
      EXPECT_EQ(ReadFile(dir.File("NVTALLY.DAT")), "3/20/97\r\n");
    }
  }
}

// Blanks around the setting are dropped, but the rest is quoted unparsed: "2.5" appears in full
// although the cutoff, 3/18/97, counts two days.
TEST_F(TrimTest, TheMessageQuotesTrimDaysAsWritten) {
  const struct {
    const char* trim_days;
    const char* text;
  } cases[] = {
      {" ALL ", "Activity And Server Logs Have Been Trimmed To ALL Days From 3/20/97 To 3/20/97."},
      {"0", "Activity And Server Logs Have Been Trimmed To 0 Days From 3/20/97 To 3/20/97."},
      {"-3", "Activity And Server Logs Have Been Trimmed To -3 Days From 3/23/97 To 3/20/97."},
      {"2.5", "Activity And Server Logs Have Been Trimmed To 2.5 Days From 3/18/97 To 3/20/97."},
  };
  for (const auto& c : cases) {
    program.settings.trim_days = c.trim_days;
    // The previous pass recorded 3/20/97, which would stop this one.
    WriteFile(dir.File("NVTALLY.DAT"), "3/19/97\r\n");
    Logs({kOldLog});
    messages.shown.clear();
    Trim();
    EXPECT_EQ(Shown(), c.text);
  }
  // -3: 3/23/97 is in no log, so nothing changed, and the day is recorded all the same
  EXPECT_EQ(Log(1), kOldLog);
  EXPECT_EQ(ReadFile(dir.File("NVTALLY.DAT")), "3/20/97\r\n");
}

// Seven days before 1/9/97 is 1/2/97, and those characters also end "11/2/97". The cut therefore
// falls on the second line, not on the third, which really bears the day.
TEST_F(TrimTest, TheCutoffIsASubstringTest) {
  nvtest::PrepareProgram(program, dir.path, {1997, 1, 9}, &messages);
  Logs({Crlf({"12/30/96 a", "10:00 X on 11/2/97 not a day of this log", "1/2/97 b"})});
  Trim();
  EXPECT_EQ(Log(1), Crlf({"10:00 X on 11/2/97 not a day of this log", "1/2/97 b"}));
}

TEST_F(TrimTest, CutsAcrossMonthsAndYears) {
  nvtest::PrepareProgram(program, dir.path, {1998, 1, 3}, &messages);
  program.settings.trim_days = "3";
  Logs({Crlf({"12/30/97 a", "12/31/97 b", "1/1/98 c"})});
  Trim();
  EXPECT_EQ(Log(1), Crlf({"12/31/97 b", "1/1/98 c"}));
  EXPECT_EQ(Shown(),
            "Activity And Server Logs Have Been Trimmed To 3 Days From 12/31/97 To 1/3/98.");
}

// An activity log loses a blank last line but keeps blank lines further up; the server log keeps
// its blank last line. Rewriting also turns bare LFs into CRLF and ends an unfinished last line.
// The third log begins with its cutoff line, so no old line goes, yet it is still rewritten
// without its blank end.
TEST_F(TrimTest, BlankLastLinesAndLineEnds) {
  Logs({"3/12/97 a\r\n3/13/97 b\r\n\r\n  \r\nc\r\n   \r\n", "3/12/97 a\n3/13/97 b\nc",
        "3/13/97 b\r\n\r\n"});
  WriteFile(dir.File("WILDCAT.LOG"), "3/12/97 a\r\n3/13/97 b\r\n\r\nc\r\n  \r\n");
  Trim();
  EXPECT_EQ(Log(1), "3/13/97 b\r\n\r\n  \r\nc\r\n");
  EXPECT_EQ(Log(2), "3/13/97 b\r\nc\r\n");
  EXPECT_EQ(Log(3), "3/13/97 b\r\n");
  EXPECT_EQ(ReadFile(dir.File("WILDCAT.LOG")), "3/13/97 b\r\n\r\nc\r\n  \r\n");
}

// The exact day must occur: 3/14/97 does not stand in for 3/13/97, so even the older line stays.
// Such a log does not end the trim, as the trimmed second log shows.
TEST_F(TrimTest, LogsWithoutTheCutoffDayStayAsTheyAre) {
  const std::string none = Crlf({"3/12/97 a", "3/14/97 b"});
  Logs({none, kOldLog, none});
  WriteFile(dir.File("WILDCAT.LOG"), none);
  Trim();
  EXPECT_EQ(Log(1), none);
  EXPECT_EQ(Log(2), kTrimmedOldLog);
  EXPECT_EQ(Log(3), none);
  EXPECT_EQ(ReadFile(dir.File("WILDCAT.LOG")), none);
  // a log that is not rewritten gets no journal
  EXPECT_FALSE(FileExists(dir.File("ACTIVITY.TMP")));
  EXPECT_FALSE(FileExists(dir.File("WILDCAT.NEW")));
  EXPECT_FALSE(Shown().empty());
}

// The full logs on either side show that the trim carries on past the one-line results.
TEST_F(TrimTest, ACutoffLineThatIsTheLastLineIsKept) {
  Logs({kOldLog, Crlf({"3/12/97 a", "3/13/97 last"}), "3/12/97 a\r\n3/13/97 last", kOldLog});
  Trim();
  EXPECT_EQ(Log(1), kTrimmedOldLog);
  EXPECT_EQ(Log(2), Crlf({"3/13/97 last"}));
  EXPECT_EQ(Log(3), Crlf({"3/13/97 last"}));
  EXPECT_EQ(Log(4), kTrimmedOldLog);
  EXPECT_FALSE(Shown().empty());
  EXPECT_EQ(ReadFile(dir.File("NVTALLY.DAT")), "3/20/97\r\n");
}

// The name is recognized in either case and with a trailing dot and blank. ACTIVITY.2 comes after
// both spellings, so its trimming shows that they were passed over without ending the run.
TEST_F(TrimTest, TheLeftOverCopyInTheListIsNoLog) {
  WriteFile(dir.File("ACTIVITY.TMP"), "");
  WriteFile(Path(1), kOldLog);
  WriteFile(Path(2), kOldLog);
  WriteFile(dir.File("NVTALLY.ACT"),
            "ACTIVITY.1\r\nACTIVITY.TMP\r\nactivity.tmp. \r\nACTIVITY.2\r\n");
  Trim();
  EXPECT_EQ(Log(1), kTrimmedOldLog);
  EXPECT_EQ(Log(2), kTrimmedOldLog);
  EXPECT_FALSE(Shown().empty());
}

// A failure ends the trim at once and silently: a log trimmed before it stays trimmed, nothing
// after it is touched, and the day of the last trim stays as it was.
TEST_F(TrimTest, AFailureEndsTheTrimWhereItHappened) {
  enum class Fault { MissingLog, LockedLog, NoServerLog, NoLogList };
  const struct {
    const char* name;
    Fault fault;
    // References to the constants above, which outlive this table.
    const std::string& first;  // what becomes of each of the two listed logs
    const std::string& second;
  } cases[] = {
      {"a listed log that is missing", Fault::MissingLog, kTrimmedOldLog, kOldLog},
      {"a log locked by another process", Fault::LockedLog, kTrimmedOldLog, kOldLog},
      {"no server log, trimmed after the activity logs", Fault::NoServerLog, kTrimmedOldLog,
       kTrimmedOldLog},
      {"no log list", Fault::NoLogList, kOldLog, kOldLog},
  };
  // Keeps the locked case short, since the trim waits this long for a log before it gives up.
  program.log_waits.lock = std::chrono::milliseconds(50);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(dir.File("NVTALLY.DAT"), "3/19/97\r\n");
    WriteFile(dir.File("WILDCAT.LOG"), Crlf({"03:00 3/20/97 server up"}));
    Logs({kOldLog, kOldLog});
    messages.shown.clear();
    if (c.fault == Fault::MissingLog) {
      // ACTIVITY.9 does not exist and stands between the two real logs, so the first is trimmed
      // and the second is not reached.
      WriteFile(dir.File("NVTALLY.ACT"), "ACTIVITY.1\r\nACTIVITY.9\r\nACTIVITY.2\r\n");
    }
    if (c.fault == Fault::NoServerLog) std::remove(dir.File("WILDCAT.LOG").c_str());
    if (c.fault == Fault::NoLogList) std::remove(dir.File("NVTALLY.ACT").c_str());
    {
      // Stays empty except in the locked case. The inner block ends the lock after the trim and
      // before the logs are read back.
      std::optional<nvtest::OtherProcessLock> lock;
      if (c.fault == Fault::LockedLog) {
        lock.emplace(Path(2));
        ASSERT_TRUE(lock->locked);
      }
      Trim();
    }
    EXPECT_EQ(Log(1), c.first);
    EXPECT_EQ(Log(2), c.second);
    ExpectEndedEarly();
  }
}

}  // namespace
}  // namespace nv
