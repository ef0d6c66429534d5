/*
 * Scans small activity logs written to a temporary directory and compares the caller and door
 * records that come out with the expected ones. A test hands the text of its logs to Logs(), runs
 * Scan(), then reads the tally files back through Callers() and Doors(), so the checks see what
 * reached the disk and not what the parser held in memory. Records come back in the order in which
 * their names were first added, which is why the tests can address them by index. Headers must
 * carry the date 3/20/97 to count.
 */
#include "core/scan.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "core/failure_text.h"
#include "core/program.h"
#include "core/tally.h"
#include "core/text.h"
#include "core/work_files.h"
#include "support/other_process_lock.h"
#include "support/program_test.h"
#include "support/temp_dir.h"

namespace nv {
namespace {

using nvtest::Crlf;
using nvtest::ReadFile;
using nvtest::WriteFile;

// In these logs a line of 40 dashes parts one session from the next. It closes an open session,
// which is when the call is counted, and nothing in a log is tallied before the first one.
const std::string kSep(40, '-');

// A day of 3/20/97 with the logs given, scanned once.
struct ScanTest : nvtest::ProgramTest {
  // The default place is given in mixed case on purpose: the records are expected to hold it as
  // SOMEWHERE, USA, so the capitals come from the scan.
  void SetUp() override {
    StartOn({1997, 3, 20});
    program.settings.default_from = "SomeWhere, USA";
  }

  // Writes the texts as ACTIVITY.1, ACTIVITY.2 and so on, and a log list naming them in that
  // order. A second call in the same test replaces the list, so a higher-numbered log of an
  // earlier call would stay on disk without being listed.
  void Logs(const std::vector<std::string>& contents) {
    std::string list;
    for (size_t i = 0; i < contents.size(); ++i) {
      const std::string name = "ACTIVITY." + std::to_string(i + 1);
      WriteFile(dir.File(name), contents[i]);
      list += name + "\r\n";
    }
    WriteFile(dir.File(kLogListName), list);
  }

  bool Scan() {
    const bool ok = ScanActivityLogs(program);
    // The files are closed after a failed scan too, and before Callers() or Doors() opens them
    // again by name. The result is taken first, so closing cannot change it.
    CloseEveryFile(program);
    return ok;
  }

  // Gives the decoded records in file order, or an empty vector when there is no caller file. A
  // test that expects records should therefore check the size before it indexes.
  std::vector<CallerRecord> Callers() {
    std::vector<CallerRecord> out;
    // A file that cannot be read holds no callers, and the tests compare what it holds.
    host::Ignore(ForEachRecord(dir.path, kCallerFileName, kCallerRecordLength,
                               [&](std::string_view r) { out.push_back(DecodeCaller(r)); }));
    return out;
  }
  std::vector<DoorRecord> Doors() {
    std::vector<DoorRecord> out;
    host::Ignore(ForEachRecord(dir.path, kDoorFileName, kDoorRecordLength,
                               [&](std::string_view r) { out.push_back(DecodeDoor(r)); }));
    return out;
  }
};

std::string Name(const CallerRecord& r) { return r.caller_name; }

// Each kind of line stands once in the session, so each counter must end at exactly 1, and a line
// counted under two headings would show. OLD CALLER has a good header of the day but stands before
// the first separator, so only one record may come out. The minutes are 10:45 less 10:00.
TEST_F(ScanTest, OneFullSession) {
  Logs({Crlf({"08:00 lines before the first separator are never tallied",
              "09:00 OLD CALLER [5] - NOWHERE on 3/20/97", kSep,
              "10:00 JOHN DOE [12] - DALLAS, TEXAS on 3/20/97", "10:01 Wrote message to ALL",
              "10:02 File GAME.ZIP downloaded", "10:03 File PIC.GIF uploaded",
              "10:04 Door - TRADEWARS                Running door", "10:05 Run client program",
              "10:45 Signed off", kSep, "10:50 the last line"})});
  ASSERT_TRUE(Scan());
  const auto callers = Callers();
  ASSERT_EQ(callers.size(), 1u);
  const CallerRecord& r = callers[0];
  EXPECT_EQ(r.caller_name, FixedText("JOHN DOE", 24));
  EXPECT_EQ(r.calling_from, FixedText("DALLAS, TEXAS", 24));
  EXPECT_EQ(r.first_time, "10:00");
  EXPECT_EQ(r.minutes, 45);
  EXPECT_EQ(r.calls, 1);
  EXPECT_EQ(r.doors, 1);
  EXPECT_EQ(r.messages, 1);
  EXPECT_EQ(r.downloads, 1);
  EXPECT_EQ(r.uploads, 1);
  EXPECT_EQ(r.client_flag, 1);
  const auto doors = Doors();
  ASSERT_EQ(doors.size(), 1u);
  // Door names are stored at a fixed 24 characters: the 9 of TRADEWARS and 15 blanks.
  EXPECT_EQ(doors[0].door_name, "TRADEWARS               ");
  EXPECT_EQ(doors[0].times_played, 1);
  EXPECT_TRUE(messages.shown.empty());
}

// A sign-off within the minute of the sign-on counts as 1 minute, not 0. From 23:50 to 00:10 the
// count runs over midnight and gives 20, but 01:10 after 23:50 gives 0 and not 80. In the fifth
// case the "Signed on again" line adds its time as well: 10 minutes at 10:10 and 30 at 10:30 make
// 40. Without a sign-off the call still counts, with no minutes.
TEST_F(ScanTest, MinutesFromSignOnToSignOff) {
  const struct {
    std::vector<std::string> sign_offs;
    const char* header_time;
    int minutes;
  } cases[] = {
      {{"10:45 Signed off"}, "10:00", 45},
      {{"10:00 Signed off"}, "10:00", 1},
      {{"00:10 Signed off"}, "23:50", 20},
      {{"01:10 Signed off"}, "23:50", 0},
      {{"10:10 Signed on again", "10:30 Signed off"}, "10:00", 40},
      {{}, "10:00", 0},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = {kSep,
                                      std::string(c.header_time) + " JOHN DOE [1] - X on 3/20/97"};
    lines.insert(lines.end(), c.sign_offs.begin(), c.sign_offs.end());
    lines.push_back(kSep);
    // An empty line ends the log so that the separator is not its last line, since the last line
    // is not put to every test.
    lines.push_back("");
    Logs({Crlf(lines)});
    ASSERT_TRUE(Scan());
    const auto callers = Callers();
    // The cases share one directory, so a single record with one call also shows that nothing of
    // the case before was carried over.
    ASSERT_EQ(callers.size(), 1u);
    EXPECT_EQ(callers[0].minutes, c.minutes) << c.header_time;
    EXPECT_EQ(callers[0].calls, 1);
  }
}

// The name stands between the time and the "[", the place between "] - " and " on ". Without any
// "] -" the place is read from the fourth character of the line, so "10:00 JOHN DOE at somewhere"
// gives "00 JOHN DOE AT SOMEWHERE", and without a "[" the name is blank. A place that comes out
// empty or too short gives way to the default. The prefix "{Node 01}" is dropped, while the
// shorter "{Node}" stays in the name. Both texts are stored in capitals and cut at 24 characters.
TEST_F(ScanTest, NamesAndCallingFromTexts) {
  const struct {
    std::string header;
    std::string name, from;
  } cases[] = {
      {"10:00 JOHN DOE [12] - DALLAS, TEXAS on 3/20/97", "JOHN DOE", "DALLAS, TEXAS"},
      {"10:00 SYSOP [0] - on locally 3/20/97", "SYSOP", "SOMEWHERE, USA"},
      {"10:00 JOHN DOE [12] 3/20/97", "JOHN DOE", "SOMEWHERE, USA"},
      {"10:00 JOHN DOE at somewhere on 3/20/97", " ", "00 JOHN DOE AT SOMEWHERE"},
      {"10:00 ANN [1] - TOWN on THE HILL on locally 3/20/97", "ANN", "TOWN ON THE HILL"},
      {"10:00 {Node 01} MARY JANE [3] - BOSTON on 3/20/97", "MARY JANE", "BOSTON"},
      // A calling-from text of one character is too short to count.
      {"10:00 ZED [3] - X on 3/20/97", "ZED", "SOMEWHERE, USA"},
      {"10:00 {Node} AL [3] - BOSTON on 3/20/97", "{NODE} AL", "BOSTON"},
      {"10:00 a very long name that goes and goes [1] - a very long place name that goes far on "
       "3/20/97",
       "A VERY LONG NAME THAT GO", "A VERY LONG PLACE NAME T"},
      // A " on " in the name stands before "] -": no calling-from text.
      {"10:00 sam on top [1] - PLACE on 3/20/97", "SAM ON TOP", "SOMEWHERE, USA"},
      {"10:00 mixed Case [1] - lower town on 3/20/97", "MIXED CASE", "LOWER TOWN"},
  };
  for (const auto& c : cases) {
    Logs({Crlf({kSep, c.header, "10:30 Signed off", kSep, ""})});
    ASSERT_TRUE(Scan());
    const auto callers = Callers();
    ASSERT_EQ(callers.size(), 1u) << c.header;
    EXPECT_EQ(callers[0].caller_name, FixedText(std::string(Trim(c.name)), 24)) << c.header;
    EXPECT_EQ(callers[0].calling_from, FixedText(c.from, 24)) << c.header;
  }
}

// The door line is well formed and a session is open, yet as the last line of the log it adds
// neither a play nor a door record. The sign-off before it sets the minutes but leaves the session
// open.
TEST_F(ScanTest, TheLastLineMeetsOnlyTheFailedLoginAndSignOffTests) {
  Logs({Crlf({kSep, "10:00 JOHN DOE [1] - X on 3/20/97", "10:01 Wrote message", "10:20 Signed off",
              "10:21 Door - LORD                     Running door"})});
  ASSERT_TRUE(Scan());
  const auto callers = Callers();
  ASSERT_EQ(callers.size(), 1u);
  EXPECT_EQ(callers[0].calls, 1);  // still online: counted at the end of the log
  EXPECT_EQ(callers[0].minutes, 20);
  EXPECT_EQ(callers[0].messages, 1);
  EXPECT_EQ(callers[0].doors, 0);
  EXPECT_TRUE(Doors().empty());
}

// A failed login closes the open session with its call counted, then adds a record of its own with
// no calls. The message and door lines after it are passed over up to the separator. The second
// failed login follows a separator with no session open, so "Nobody" gets no record and only three
// callers come out.
TEST_F(ScanTest, FailedLoginEndsTheSessionAndSkipsToTheSeparator) {
  Logs({Crlf({kSep, "10:00 JOHN DOE [1] - X on 3/20/97", "10:01 Jeff Smith failed password check",
              "10:02 Wrote message", "10:03 Door - LORD                     Running door", kSep,
              "10:04 Nobody failed password check", "10:05 Door - LORD    Running door", kSep,
              "11:00 ANN [1] - Y on 3/20/97", "11:10 Signed off", kSep, ""})});
  ASSERT_TRUE(Scan());
  const auto callers = Callers();
  ASSERT_EQ(callers.size(), 3u);
  EXPECT_EQ(Name(callers[0]), FixedText("JOHN DOE", 24));
  EXPECT_EQ(callers[0].calls, 1);
  EXPECT_EQ(callers[0].messages, 0);
  EXPECT_EQ(Name(callers[1]), FixedText("J", 24));  // the name ends before the first "f"
  EXPECT_EQ(callers[1].calling_from, FixedText("USER VERIFICATION ERROR", 24));
  // The failed login's record takes the time of its own line, not the 10:00 of the header before
  // it.
  EXPECT_EQ(callers[1].first_time, "10:01");
  EXPECT_EQ(callers[1].calls, 0);
  EXPECT_EQ(Name(callers[2]), FixedText("ANN", 24));
  EXPECT_TRUE(Doors().empty());
}

// The name has 26 letters and its record keeps 24. The look-up compares the whole name with the
// cut one, finds no match and adds a second record, while the header name A is found again and
// reaches 2 calls. The capital F does not end the name; only a small "f" does.
TEST_F(ScanTest, LongFailedLoginNamesNeverMatchTheirCutRecord) {
  const std::string bot = "10:01 ABCDEFGHIJKLMNOPQRSTUVWXYZ failed password check";
  Logs({Crlf({kSep, "10:00 A [1] - X on 3/20/97", bot, kSep, "10:00 A [1] - X on 3/20/97", bot,
              kSep, ""})});
  ASSERT_TRUE(Scan());
  const auto callers = Callers();
  ASSERT_EQ(callers.size(), 3u);
  EXPECT_EQ(Name(callers[1]), "ABCDEFGHIJKLMNOPQRSTUVWX");
  EXPECT_EQ(Name(callers[2]), "ABCDEFGHIJKLMNOPQRSTUVWX");
  EXPECT_EQ(callers[0].calls, 2);
}

// A second header inside a session loads another record without writing the current one back, so
// what was counted since the first header is lost. Here MARY's header drops JOHN's message, and
// the unnamed header at 11:10 drops MARY's download and minutes. That header finds the blank
// record made at 10:00, so the upload and the call that the separator counts go there.
TEST_F(ScanTest, HeadersWithoutANameAndSecondHeaders) {
  Logs({Crlf({kSep, "10:00 [1] - FROM on 3/20/97", "10:01 Wrote message", kSep,
              "11:00 JOHN [1] - X on 3/20/97", "11:01 Wrote message",
              "11:02 MARY [2] - Y on 3/20/97", "11:03 File A downloaded", "11:09 Signed off",
              "11:10 [1] - ZZZ on 3/20/97", "11:11 File B uploaded", kSep, ""})});
  ASSERT_TRUE(Scan());
  const auto callers = Callers();
  ASSERT_EQ(callers.size(), 3u);
  // The first header opened no session: its record has no name and the last time taken.
  EXPECT_EQ(Name(callers[0]), std::string(24, ' '));
  EXPECT_EQ(callers[0].calling_from, FixedText("FROM", 24));
  EXPECT_EQ(callers[0].first_time, "     ");
  EXPECT_EQ(callers[0].calls, 1);  // the last session's rest, its call included, went here
  EXPECT_EQ(callers[0].uploads, 1);
  EXPECT_EQ(Name(callers[1]), FixedText("JOHN", 24));
  EXPECT_EQ(callers[1].calls, 0);
  EXPECT_EQ(callers[1].messages, 0);
  EXPECT_EQ(Name(callers[2]), FixedText("MARY", 24));
  EXPECT_EQ(callers[2].downloads, 0);  // dropped by the unnamed header
  EXPECT_EQ(callers[2].minutes, 0);
}

// One parser reads the whole day: a header without a name in the second log keeps the time of
// the first log's last named header.
TEST_F(ScanTest, TheParsedTimeCarriesFromLogToLog) {
  Logs({Crlf({kSep, "10:00 ANN [1] - A on 3/20/97", kSep, ""}),
        Crlf({kSep, "11:00 [1] - NOWHERE on 3/20/97", kSep, ""})});
  ASSERT_TRUE(Scan());
  const auto callers = Callers();
  ASSERT_EQ(callers.size(), 2u);
  EXPECT_EQ(Name(callers[1]), std::string(24, ' '));
  EXPECT_EQ(callers[1].calling_from, FixedText("NOWHERE", 24));
  EXPECT_EQ(callers[1].first_time, "10:00");
  // ANN's session was closed by the separator in the first log and the unnamed header opened none,
  // so no call is counted here.
  EXPECT_EQ(callers[1].calls, 0);
}

// Callers match without regard to case and keep the place and time of their first record; their
// minutes add up as 10 and 30. Door names match only in the same case, but blanks before them do
// not matter, so "LORD" and "  LORD" make 2 plays and "lord" a record of its own. The door line at
// 09:00 follows a closed session and adds nothing, and OTHER is left out for its date.
TEST_F(ScanTest, CallersAddUpAcrossLogsAndNamesMatchWithoutCase) {
  Logs({Crlf({kSep, "10:00 John Doe [1] - FIRST on 3/20/97", "10:10 Signed off", kSep,
              "09:00 Door - LORD                     Running door", ""}),
        "",
        Crlf({kSep, "12:00 JOHN DOE [1] - SECOND on 3/20/97",
              "12:01 Door - LORD                     Running door",
              "12:02 Door - lord                     Running door",
              "12:03 Door -   LORD                   Running door", "12:30 Signed off", kSep,
              "13:00 OTHER [1] - X on 3/19/97", ""})});
  ASSERT_TRUE(Scan());
  const auto callers = Callers();
  ASSERT_EQ(callers.size(), 1u);
  EXPECT_EQ(callers[0].calling_from, FixedText("FIRST", 24));
  EXPECT_EQ(callers[0].first_time, "10:00");
  EXPECT_EQ(callers[0].calls, 2);
  EXPECT_EQ(callers[0].minutes, 40);
  EXPECT_EQ(callers[0].doors, 3);
  const auto doors = Doors();
  ASSERT_EQ(doors.size(), 2u);
  EXPECT_EQ(doors[0].door_name, "LORD                    ");
  EXPECT_EQ(doors[0].times_played, 2);
  EXPECT_EQ(doors[1].door_name, "lord                    ");
}

// The first log has separators but only yesterday's header, the second has today's header but no
// separator. Neither adds a record, so no tally file may exist afterwards. The 100 bytes left over
// would read as one record if the scan did not delete them first.
TEST_F(ScanTest, LogsWithoutTodayAddNothingAndLeftoverTalliesAreNotCountedAgain) {
  WriteFile(dir.File(kCallerFileName), std::string(100, 'x'));  // left by a run that died
  Logs({Crlf({kSep, "10:00 JOHN [1] - X on 3/19/97", "10:10 Signed off", kSep}),
        Crlf({"10:00 JOHN [1] - X on 3/20/97", "10:10 Signed off"})});
  ASSERT_TRUE(Scan());
  EXPECT_FALSE(nvtest::FileExists(dir.File(kCallerFileName)));
  EXPECT_FALSE(nvtest::FileExists(dir.File(kDoorFileName)));
}

TEST_F(ScanTest, MissingListMissingLogsAndMissingLogPath) {
  EXPECT_TRUE(Scan());  // no list
  // One line may name several logs, parted by commas and blanks. ACTIVITY.9 and ACTIVITY.8 do not
  // exist, and the log named between them must still be read.
  WriteFile(dir.File(kLogListName), " ACTIVITY.9, ACTIVITY.1\r\nACTIVITY.8\r\n");
  WriteFile(dir.File("ACTIVITY.1"), Crlf({kSep, "10:00 ANN [1] - X on 3/20/97", kSep, ""}));
  ASSERT_TRUE(Scan());
  ASSERT_EQ(Callers().size(), 1u);
  program.settings.log_path = dir.File("no such directory");
  EXPECT_TRUE(Scan());
  EXPECT_TRUE(messages.shown.empty());
}

// A directory under the caller file's name makes the file impossible to open, and it survives the
// clearing at the start of the scan. The failure shows when ANN is looked up: one message, and a
// false result.
TEST_F(ScanTest, AReportedFailureEndsTheRunAndKeepsTheTallies) {
  std::filesystem::create_directory(dir.File(kCallerFileName));
  Logs({Crlf({kSep, "10:00 ANN [1] - X on 3/20/97", kSep, ""})});
  EXPECT_FALSE(Scan());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Permission Denied... " +
                                        QuotedPath(host::JoinPath(dir.path, kCallerFileName)) +
                                        ": permission denied");
  EXPECT_EQ(messages.shown[0].title, "Nodevisitortally For Wildcat Net Server");
  EXPECT_EQ(messages.shown[0].icon, Icon::Information);
  EXPECT_EQ(messages.shown[0].buttons, Buttons::Ok);
  EXPECT_TRUE(std::filesystem::is_directory(dir.File(kCallerFileName)));
}

// FIRST takes record 1 and N0 record 2, so N32765 takes the last one, 32767, and the six names
// after it find no room. Every failed login closes a session of FIRST, 32772 in all, which would
// carry the count past its limit. NEWCOMER comes when the file is full; the last record's 0 calls
// show that its session was not written over another caller's.
TEST_F(ScanTest, AFullCallerFileTakesNoMoreNamesAndCorruptsNothing) {
  std::string log = kSep + "\r\n10:00 FIRST [1] - X on 3/20/97\r\n";
  for (int i = 0; i < kMaxRecords + 5; ++i) {
    log += "10:01 N" + std::to_string(i) + " failed password check\r\n" + kSep +
           "\r\n10:02 FIRST [1] - X on 3/20/97\r\n";
  }
  log += "10:03 NEWCOMER [1] - X on 3/20/97\r\n10:04 Signed off\r\n" + kSep + "\r\n";
  Logs({log});
  ASSERT_TRUE(Scan());
  const auto callers = Callers();
  ASSERT_EQ(callers.size(), static_cast<size_t>(kMaxRecords));
  EXPECT_EQ(callers[0].calls, 32767);  // the count stops at its limit too
  EXPECT_EQ(Name(callers.back()), FixedText("N32765", 24));
  EXPECT_EQ(callers.back().calls, 0);
}

// A node holding its lock long is read past; a lock held while a rewrite's journal is being
// written beside the logs may be that rewrite's, and the log is never read in the middle of it.
TEST_F(ScanTest, ALogLockedByAnotherProcessIsReadAllTheSameUnlessARewriteIsUnderWay) {
  Logs({Crlf({kSep, "10:00 ANN [1] - X on 3/20/97", kSep, ""})});
  // The other process never lets go during the test, so the waits for the lock are set to 50 and
  // 100 milliseconds.
  program.log_waits = {std::chrono::milliseconds(50), std::chrono::milliseconds(100)};
  nvtest::OtherProcessLock other(dir.File("ACTIVITY.1"));
  ASSERT_TRUE(other.locked);
  // Shows first that the lock really shuts others out: the file opens, but locking it is refused.
  // Without this the scan could pass simply because nothing was locked.
  host::File probe;
  ASSERT_EQ(host::Open(dir.File("ACTIVITY.1"), host::OpenMode::Read, probe), host::IoError::None);
  EXPECT_EQ(host::LockWhole(probe), host::IoError::PermissionDenied);
  host::Close(probe);
  ASSERT_TRUE(Scan());
#if !defined(_WIN32)
  // Windows refuses reads of bytes that another process holds locked: there the log is given
  // up before its first separator instead (tests/platform covers that host).
  EXPECT_EQ(Callers().size(), 1u);
#endif
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(program.scan.Complete());

  // An empty draft file is enough to mark a rewrite as under way. The log is then left unread and
  // named as such, and since the scan starts afresh, ANN's record from the run before is gone.
  WriteFile(dir.File(kSaveDraftName), "");
  ASSERT_TRUE(Scan());
  EXPECT_TRUE(Callers().empty());
  EXPECT_EQ(
      UnreadDescriptions(program.scan),
      std::vector<std::string>{"the log " + QuotedPath(host::JoinPath(dir.path, "ACTIVITY.1")) +
                               ": is being trimmed"});
}

}  // namespace
}  // namespace nv
