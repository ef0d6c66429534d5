#include "viewers/caller_details.h"

#include <gtest/gtest.h>

#include <chrono>

#include "core/work_files.h"
#include "recording_viewer.h"
#include "support/other_process_lock.h"
#include "support/program_test.h"

namespace nv {
namespace {

using nvtest::Crlf;
using nvtest::WriteFile;
using Lines = std::vector<std::string>;

const std::string kSep(40, '-');
// A caller line of the main window's list, without and with the client mark.
const std::string kJohn =
    "10:00 JOHN DOE                 DALLAS, TEXAS             45  1  1  0  0  0";
const std::string kJohnMarked = "10:00*" + kJohn.substr(6);

TEST(CallerNameOf, ColumnsSevenToThirtyOneOfACallerLine) {
  const struct {
    std::string line;
    std::string name;
  } cases[] = {
      {kJohn, "JOHN DOE"},
      {kJohnMarked, "JOHN DOE"},
      {"10:00 " + std::string(24, 'N') + "XYZ", std::string(24, 'N') + "X"},
      {"10:00 AL", "AL"},
      // Lines that stand for no caller.
      {"TRADEWARS                   3   50%", ""},        // a door line
      {"THERE WERE NO CALLERS FOUND FOR 3/20/97", ""},    // the no-callers line
      {"10:00 JOHN DOE                 ON 3/20/97", ""},  // today's key anywhere
      {"10:00 JOHN DOE                 100% BBS", ""},    // "%" anywhere
      {"10:00*                         DALLAS", ""},      // blanks where the name goes
      {"10:00", ""},
      {"", ""},  // nothing selected
  };
  for (const auto& c : cases) EXPECT_EQ(CallerNameOf(c.line, "3/20/97"), c.name) << c.line;
}

struct CallerDetails : nvtest::ProgramTest {
  nvtest::RecordingViewer viewer;
  void SetUp() override { StartOn({1997, 3, 20}); }
  void Logs(const Lines& names) { WriteFile(dir.File("NVTALLY.ACT"), Crlf(names)); }
  void Log(const std::string& name, const Lines& lines) { WriteFile(dir.File(name), Crlf(lines)); }
  static std::string Heading(const std::string& log) {
    return "DETAILS FOUND IN ACTIVITY LOG - [" + log + "]";
  }
};

TEST_F(CallerDetails, CaptionsOfEachTrigger) {
  Logs({"ACTIVITY.1"});
  Log("ACTIVITY.1", {"10:00 JOHN DOE [1] - DALLAS on 3/20/97", "10:45 Signed off"});
  const struct {
    DetailsTrigger trigger;
    const char* caption;
    const char* button;
  } cases[] = {
      {DetailsTrigger::DoubleClick, "Activity Log Caller Details Viewer",
       "&Quit Caller Details Viewer"},
      {DetailsTrigger::KeyPress, "Activity Log Details Viewer", "&Quit Details Viewer"},
  };
  for (const auto& c : cases) {
    viewer = {};
    OpenCallerDetails(ReadingOf(program), program.tally, viewer, kJohnMarked, c.trigger);
    EXPECT_EQ(viewer.caption, c.caption);
    EXPECT_EQ(viewer.header, "ACTIVITY LOG ENTRIES FOR JOHN DOE");
    EXPECT_EQ(viewer.button, c.button);
    EXPECT_EQ(viewer.shown, 1);
    EXPECT_EQ(viewer.lines, (Lines{Heading("ACTIVITY.1"), "10:00 JOHN DOE [1] - DALLAS on 3/20/97",
                                   "10:45 Signed off"}));
  }
}

TEST_F(CallerDetails, LinesThatStandForNoCallerDoNothing) {
  for (const std::string line :
       {"TRADEWARS    3   50%", "THERE WERE NO CALLERS FOUND FOR 3/20/97", ""}) {
    OpenCallerDetails(ReadingOf(program), program.tally, viewer, line, DetailsTrigger::DoubleClick);
  }
  EXPECT_EQ(viewer.caption, "");
  EXPECT_EQ(viewer.shown, 0);
}

// The blocks of a day: in the order of the log list and of their start lines, whatever the
// lines between a start line and its sign-off hold.
TEST_F(CallerDetails, BlocksInTheOrderOfTheListAndTheLogs) {
  // The list's names are shown trimmed and upper-cased; the trimmer's copy is never a log.
  Logs({"  activity.2 ", "ACTIVITY.TMP", "ACTIVITY.MISSING", "ACTIVITY.1"});
  Log("ACTIVITY.TMP", {"09:00 JOHN DOE [1] - COPY on 3/20/97", "09:01 Signed off"});
  Log("activity.2",
      {kSep,
       "08:00 JOHN DOE [1] - DALLAS on 3/19/97",
       "08:10 Signed off",  // another day
       kSep,
       "09:00 JOHN DOE [1] - DALLAS on 3/20/97",
       "09:05 Wrote message",
       "09:06 Mail for JOHN DOE on 3/20/97",  // a further start line, inside the block
       "09:10 Signed off",
       kSep,
       "11:00 john doe [1] - DALLAS on 3/20/97",  // another case
       "11:05 Signed off",
       kSep,
       "12:00 MARY JANE [2] - BOSTON on 3/20/97",  // another caller's session names him
       "12:01 Page to JOHN DOE 3/20/97",
       "12:30 Signed off normally",
       kSep,
       "13:00 JOHN DOE [1] - DALLAS on 3/20/97 Signed off at once",
       kSep,
       "14:00 JOHN DOEMAN [3] - RENO on 3/20/97",  // a longer name holds his
       "14:20 Signed off",
       kSep});
  Log("ACTIVITY.1", {kSep, "15:00 JOHN DOE [1] - DALLAS on 3/20/97", "15:45 Signed off", kSep});
  OpenCallerDetails(ReadingOf(program), program.tally, viewer, kJohn, DetailsTrigger::DoubleClick);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(viewer.shown, 1);
  EXPECT_EQ(viewer.lines, (Lines{Heading("ACTIVITY.2"), "09:00 JOHN DOE [1] - DALLAS on 3/20/97",
                                 "09:05 Wrote message", "09:06 Mail for JOHN DOE on 3/20/97",
                                 "09:10 Signed off",  //
                                 Heading("ACTIVITY.2"), "12:01 Page to JOHN DOE 3/20/97",
                                 "12:30 Signed off normally",  //
                                 Heading("ACTIVITY.2"),
                                 "13:00 JOHN DOE [1] - DALLAS on 3/20/97 Signed off at once",  //
                                 Heading("ACTIVITY.2"), "14:00 JOHN DOEMAN [3] - RENO on 3/20/97",
                                 "14:20 Signed off",  //
                                 Heading("ACTIVITY.1"), "15:00 JOHN DOE [1] - DALLAS on 3/20/97",
                                 "15:45 Signed off"}));
}

// The caller still online: with no sign-off after the start line the details are incomplete;
// a sign-off of any later session ends the block instead.
TEST_F(CallerDetails, TheOpenSession) {
  Logs({"ACTIVITY.1", "ACTIVITY.2"});
  Log("ACTIVITY.1", {kSep, "08:00 JOHN DOE [1] - DALLAS on 3/20/97", "08:30 Signed off", kSep});
  Log("ACTIVITY.2", {kSep, "16:00 JOHN DOE [1] - DALLAS on 3/20/97", kSep,
                     "16:05 MARY JANE [2] - BOSTON on 3/20/97", "16:30 Signed off"});
  viewer.lines = {"held before"};
  OpenCallerDetails(ReadingOf(program), program.tally, viewer, kJohn, DetailsTrigger::KeyPress);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(
      viewer.lines,
      (Lines{"held before", Heading("ACTIVITY.1"), "08:00 JOHN DOE [1] - DALLAS on 3/20/97",
             "08:30 Signed off", Heading("ACTIVITY.2"), "16:00 JOHN DOE [1] - DALLAS on 3/20/97",
             kSep, "16:05 MARY JANE [2] - BOSTON on 3/20/97", "16:30 Signed off"}));

  Log("ACTIVITY.2", {kSep, "16:00 JOHN DOE [1] - DALLAS on 3/20/97", "16:01 Wrote message"});
  viewer = {};
  viewer.lines = {"held before"};
  OpenCallerDetails(ReadingOf(program), program.tally, viewer, kJohn, DetailsTrigger::KeyPress);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "User Is Currently Online Or Callers Details Are Incomplete.");
  EXPECT_EQ(messages.shown[0].title, kMainTitle);
  EXPECT_EQ(messages.shown[0].icon, Icon::Information);
  EXPECT_EQ(messages.shown[0].buttons, Buttons::Ok);
  // Emptied, what it held before included, with this request's captions, and not shown.
  EXPECT_TRUE(viewer.lines.empty());
  EXPECT_EQ(viewer.header, "ACTIVITY LOG ENTRIES FOR JOHN DOE");
  EXPECT_EQ(viewer.shown, 0);
}

TEST_F(CallerDetails, WithoutALogListTheViewerShowsNothingNew) {
  OpenCallerDetails(ReadingOf(program), program.tally, viewer, kJohn, DetailsTrigger::DoubleClick);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(viewer.lines.empty());
  EXPECT_EQ(viewer.shown, 1);
}

// A log in the middle of a rewrite is left out, and the SysOp is told which; the others are
// searched.
TEST_F(CallerDetails, ALogBeingRewrittenIsLeftOutWithAMessage) {
  Logs({"ACTIVITY.1", "ACTIVITY.2"});
  Log("ACTIVITY.1", {"10:00 JOHN DOE [1] - DALLAS on 3/20/97", "10:45 Signed off"});
  Log("ACTIVITY.2", {"11:00 JOHN DOE [2] - DALLAS on 3/20/97", "11:45 Signed off"});
  WriteFile(dir.File(kActivityDraftName), "");  // a trim's journal, being written
  program.log_waits = {std::chrono::milliseconds(50), std::chrono::milliseconds(50)};
  nvtest::OtherProcessLock trim(dir.File("ACTIVITY.1"));
  ASSERT_TRUE(trim.locked);
  OpenCallerDetails(ReadingOf(program), program.tally, viewer, kJohn, DetailsTrigger::DoubleClick);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "The activity log " + program.settings.log_path +
                                        "\\ACTIVITY.1 is left out of the details: it is being "
                                        "trimmed.");
  EXPECT_EQ(messages.shown[0].icon, Icon::Exclamation);
  EXPECT_EQ(viewer.lines, (Lines{Heading("ACTIVITY.2"), "11:00 JOHN DOE [2] - DALLAS on 3/20/97",
                                 "11:45 Signed off"}));
  EXPECT_EQ(viewer.shown, 1);
}

}  // namespace
}  // namespace nv
