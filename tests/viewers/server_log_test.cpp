/*
 * Checks which server log lines are listed as today's and how a request treats the log file. One
 * test calls the line counter directly; the others write a log, run OpenServerLog and look at what
 * the recording viewer and messages hold afterwards. The fixture sets the day to 3/20/97, so the
 * dates in the sample lines decide what is listed. A lock held as another process would hold it
 * keeps the log shut, or proves that a request has released it.
 */
#include "viewers/server_log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "core/work_files.h"
#include "recording_viewer.h"
#include "support/other_process_lock.h"
#include "support/program_test.h"

namespace nv {
namespace {

using nvtest::Crlf;
using nvtest::WriteFile;
using std::chrono::milliseconds;

// Matches add up instead of stopping at the first, and letter case counts: "Server stopped" is
// listed once but "server stopped" twice, and "RunNing" gives one entry where "server running"
// gives two.
TEST(ServerLogTests, EachTestPassedListsTheLineOnceMore) {
  const struct {
    const char* line;
    int listed;
  } cases[] = {
      // Tests 2 and 4: "server" in lower case also holds SERVER.
      {"3/20/97 10:00 server stopped", 2},
      {"3/20/97 10:00 Server stopped", 1},
      {"3/20/97 10:00 SERVER STOPPED", 1},
      {"3/20/97 10:00 server running", 2},
      {"3/20/97 10:00 Packet received", 1},
      {"3/20/97 10:00 pAcK", 1},
      {"3/20/97 10:00 RunNing", 1},
      {"3/20/97 10:00 stop", 0},  // STOP wants "server" beside it
      {"3/20/97 10:00 server packing run stopped", 4},
      {"3/20/97 10:00 Node 1: caller logged on", 0},
      {"3/19/97 10:00 server running", 0},  // not today
      {"3/20/9 server running", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ServerLogTests(c.line, "3/20/97"), c.listed) << c.line;
}

struct ServerLog : nvtest::ProgramTest {
  nvtest::RecordingViewer viewer;
  std::string log_path() const { return dir.File(kServerLogName); }
  void SetUp() override { StartOn({1997, 3, 20}); }

  // shown is a count, so a viewer used for a second request has to be reset first.
  void ExpectCaptions() const {
    EXPECT_EQ(viewer.caption, "Server Log Details Viewer");
    EXPECT_EQ(viewer.header, "WILDCAT SERVER LOG ENTRIES FOR 3/20/97");
    EXPECT_EQ(viewer.button, "&Quit Server Log Viewer");
    EXPECT_EQ(viewer.shown, 1);
  }
  // Another process can take the lock: the request let it go.
  void ExpectUnlocked() const {
    nvtest::OtherProcessLock other(log_path());
    EXPECT_TRUE(other.locked);
  }
};

TEST_F(ServerLog, ListsTodaysEntriesInTheOrderOfTheLog) {
  // The \xff escape ends at the blank; a hex digit straight after it would be read into the
  // escape.
  const std::string bell_line = "3/20/97 10:05 Node 2: \x07\xff run door\r";
  WriteFile(log_path(), Crlf({"3/19/97 09:00 server running", "3/20/97 09:59 Server started",
                              "3/20/97 10:00 Node 1: caller logged on", bell_line,
                              "3/20/97 23:59 server stopped"}));
  OpenServerLog(ReadingOf(program), viewer);
  ExpectCaptions();
  EXPECT_TRUE(messages.shown.empty());
  // Lines stand as read, control bytes and a stray CR included.
  EXPECT_EQ(viewer.lines, (std::vector<std::string>{"3/20/97 09:59 Server started", bell_line,
                                                    "3/20/97 23:59 server stopped",
                                                    "3/20/97 23:59 server stopped"}));
  ExpectUnlocked();
}

TEST_F(ServerLog, ALockHeldForAMomentIsWaitedFor) {
  WriteFile(log_path(), Crlf({"3/20/97 10:00 Server started"}));
  // Held by pointer so that the thread can end the lock while OpenServerLog is still waiting.
  auto other = std::make_unique<nvtest::OtherProcessLock>(log_path());
  ASSERT_TRUE(other->locked);
  std::thread release([&] {
    std::this_thread::sleep_for(milliseconds(150));
    other.reset();
  });
  OpenServerLog(ReadingOf(program), viewer);
  // Joined before the locals go: the lambda refers to them, and destroying a joinable std::thread
  // ends the process.
  release.join();
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(viewer.lines, (std::vector<std::string>{"3/20/97 10:00 Server started"}));
}

// A log that cannot be read is named with the reason, and the viewer still comes up with its
// captions: an empty viewer alone would say the server logged nothing today.
TEST_F(ServerLog, AnUnreadableLogIsNamedWithItsReason) {
  const struct {
    const char* what;
    std::string log_dir;
    bool write_log;
    bool lock_elsewhere;
    bool journal;
    const char* reason;
  } cases[] = {
      {"missing", dir.path, false, false, false, "there is no such file"},
      {"no such LogPath", dir.File("GONE"), false, false, false,
       "the log directory does not exist"},
      {"locked by the server", dir.path, true, true, false, "another program keeps it locked"},
      {"being trimmed", dir.path, true, true, true, "it is being trimmed"},
  };
  program.log_waits = {milliseconds(50), milliseconds(50)};
  // The order of the rows matters, because files stay from round to round: "missing" has to run
  // before a row writes the log, and the journal comes last so that "locked by the server" runs
  // without it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.write_log) WriteFile(log_path(), Crlf({"3/20/97 10:00 Server started"}));
    if (c.journal) WriteFile(dir.File(kServerDraftName), "");  // a trim's journal, being written
    // Belongs to the round, so the lock is gone before the next row writes the log.
    std::unique_ptr<nvtest::OtherProcessLock> other;
    if (c.lock_elsewhere) {
      other = std::make_unique<nvtest::OtherProcessLock>(log_path());
      ASSERT_TRUE(other->locked);
    }
    program.settings.log_path = c.log_dir;
    messages.shown.clear();
    viewer = {};
    OpenServerLog(ReadingOf(program), viewer);
    ExpectCaptions();
    EXPECT_TRUE(viewer.lines.empty());
    ASSERT_EQ(messages.shown.size(), 1u);
    const auto& m = messages.shown[0];
    EXPECT_EQ(m.text,
              "The server log " + c.log_dir + "\\WILDCAT.LOG cannot be read: " + c.reason + ".");
    EXPECT_EQ(m.title, kMainTitle);
    EXPECT_EQ(m.icon, Icon::Exclamation);
    EXPECT_EQ(m.buttons, Buttons::Ok);
  }
}

TEST_F(ServerLog, TheLockGoesWhenTheReadStopsHalfway) {
  WriteFile(log_path(), Crlf({"3/20/97 10:00 Server started", "3/20/97 10:01 Server running",
                              "3/20/97 10:02 Server stopped"}));
  // The viewer takes one line and then throws, so the lock has to be released while the exception
  // unwinds OpenServerLog.
  viewer.refuse_after = 1;
  EXPECT_THROW(OpenServerLog(ReadingOf(program), viewer), std::runtime_error);
  EXPECT_EQ(viewer.lines.size(), 1u);
  ExpectUnlocked();
}

}  // namespace
}  // namespace nv
