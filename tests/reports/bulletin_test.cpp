/*
 * Runs the bulletin writer on tally files and logs in a temporary directory and checks the ANSI
 * and HTML bulletins it leaves, byte for byte or line by line. A test either writes caller records
 * straight into the tally file or lets the log scan make them, then calls RunBulletins, which
 * returns nothing on success and otherwise the file that failed. The fixture holds the paths, the
 * date 12/20/26 and the program state that the cases of a test share. A successful run with sums
 * above 0 deletes the caller tally, so a case has to write its input again before the next run.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/scan.h"
#include "core/startup.h"
#include "core/work_files.h"
#include "reports/batch_run.h"
#include "reports/caller_list.h"
#include "reports/caller_records.h"
#include "support/program_test.h"
#include "support/start_up_steps.h"
#include "support/temp_dir.h"

namespace nv {
namespace {

using nvtest::Caller;
using nvtest::Crlf;
using nvtest::FileExists;
using nvtest::ReadFile;
using nvtest::WriteFile;

// The 74 columns between the corners of the title box. With its two corners the box is 76 wide,
// which is also the length of the rule in kUnderline, and both start after two blanks, so their
// edges line up once the display codes are taken out.
const std::string kBox(74, '\xC4');
const std::string kUnderline = "  @04@" + std::string(76, '\xC4');
const std::string kHtmlHeader =
    "</FONT><TT><FONT SIZE=+0>&nbsp;TIME&nbsp;&nbsp;CALLER NAME&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
    "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;CALLING FROM&nbsp;&nbsp;&nbsp;&nbsp;"
    "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;MIN&nbsp;TC&nbsp;TG&nbsp;TM&nbsp;TD&"
    "nbsp;"
    "TU";

// Blanks for an expected ANSI row. A name or place fills 25 columns, so "ANN" is followed by B(22)
// and "TOWN" by B(21); a second B before the minutes is the padding of that number to 3 columns.
std::string B(int k) { return std::string(k, ' '); }
// The same padding for the page, as k entities, because a browser would fold plain blanks into
// one.
std::string N(int k) {
  std::string s;
  for (int i = 0; i < k; ++i) s += "&nbsp;";
  return s;
}

// Splits a bulletin at each CR LF and drops the terminators, so an empty line gives an empty
// string. Text after the last CR LF is not returned; the check at the end reports it instead.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  // After the loop, start is just past the last CR LF. It equals the size only when nothing
  // follows that terminator, so a bulletin cut off in the middle of a line fails here even if the
  // rows compared are right.
  EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
  return lines;
}

// The bulletin run on tally files written by the test, for 12/20/26.
struct BulletinTest : nvtest::ProgramTest {
  void SetUp() override {
    StartOn({2026, 12, 20});
    program.settings.bbs_name = "BBS";
    program.settings.ansi_bulletin_path = dir.File("NVTALLY.BBS");
    program.settings.html_bulletin_path = dir.File("NVTALLY.HTM");
  }
  // Replaces the whole caller tally, so the records of an earlier case cannot leak into the next
  // one. The rows of the bulletins come in the order given here.
  void Callers(const std::vector<CallerRecord>& records) {
    WriteFile(dir.File(kCallerFileName), nvtest::CallerFile(records));
  }
  // One door record is enough: the tests that call this look only at whether the door tally is
  // still there after the run.
  void Doors() {
    DoorRecord lord;
    lord.door_name = FixedText("LORD", 24);
    lord.times_played = 2;
    WriteFile(dir.File(kDoorFileName), EncodeDoor(lord));
  }
  std::string Ansi() { return ReadFile(dir.File("NVTALLY.BBS")); }
  std::string Html() { return ReadFile(dir.File("NVTALLY.HTM")); }
};

// A whole day: the scan of two logs, then both bulletins, compared with the files a caller gets.
// The day holds a client user, a caller with "&", "<" and ">" in the name, a caller with no
// minutes, a failed login under a name with display codes and ESC in it (withheld), and a caller
// of yesterday.
TEST_F(BulletinTest, AFixtureDayGivesTheGoldenBulletinsAndLeavesNoTallyFile) {
  for (const char* name : {"ACTIVITY.1", "ACTIVITY.2", "NVTALLY.ACT"}) {
    std::filesystem::copy_file(std::string(NVTALLY_FIXTURES) + "/bulletins/" + name,
                               dir.File(name));
  }
  WriteFile(dir.File(kConfigFileName),
            Crlf({"The Fixture BBS", "Sy Sop", "SomeWhere, USA", dir.path, dir.File("NVTALLY.BBS"),
                  dir.File("NVTALLY.HTM"), "7"}));
  // Bulletins of an earlier day, longer than today's, are replaced.
  WriteFile(dir.File("NVTALLY.BBS"), std::string(20000, 'x'));
  // 20,000 bytes are meant to outlast the new text: if a bulletin were written over the old file
  // without cutting it, the x's left at the end would break the comparison below.
  WriteFile(dir.File("NVTALLY.HTM"), std::string(20000, 'x'));
  program.argument_text = "OUTPUT";
  nvtest::TestStartUpSteps steps;
  ModeSteps mode;
  // The real WriteBulletins serves as the start-up's bulletin step, so this test covers the way
  // from the configuration and the logs to the finished files, where the others begin at the tally
  // or at the scan.
  mode.write_bulletins = WriteBulletins;

  EXPECT_EQ(RunStartUp(program, steps, mode), kExitOk);
  EXPECT_EQ(Ansi(), ReadFile(std::string(NVTALLY_FIXTURES) + "/bulletins/expected.ans"));
  EXPECT_EQ(Html(), ReadFile(std::string(NVTALLY_FIXTURES) + "/bulletins/expected.htm"));
  EXPECT_FALSE(FileExists(dir.File(kCallerFileName)));
  EXPECT_FALSE(FileExists(dir.File(kDoorFileName)));
  // A run started with OUTPUT has nobody to answer a message, so it must not show one.
  EXPECT_TRUE(messages.shown.empty());
}

// Pins the frame that surrounds the caller rows. The title line fills the box exactly: 3 blanks,
// 30 characters of "BBS Presents Nodevisitortally ", 30 blanks, 8 of date and 3 blanks make 74.
// Seven lines precede the rows in the ANSI bulletin and six in the page, and four follow them in
// both; the indexes in the later tests rest on these counts.
TEST_F(BulletinTest, NoCallerRecords) {
  EXPECT_EQ(RunBulletins(program), std::nullopt);
  EXPECT_EQ(
      Ansi(),
      Crlf({"@CLS@", " @40@ \xDA" + kBox + "\xBF @0F@",
            " @40@ \xB3@4F@   BBS Presents Nodevisitortally " + std::string(30, ' ') +
                "12/20/26   @40@\xB3 @0F@",
            " @40@ \xC0" + kBox + "\xD9 ", "",
            "@0F@   TIME  CALLER NAME              CALLING FROM             MIN TC TG TM TD TU",
            kUnderline, kUnderline,
            "@0F@   TOTAL STATISTICS FOR TODAY" + std::string(29, ' ') + "0:00  0  0  0  0  0", "",
            "@PAUSE@"}));
  EXPECT_EQ(
      Html(),
      Crlf({"<HTML>", "<BODY BACKGROUND=\"graphics/nvtback.jpg\">",
            "<P><B><FONT SIZE=+1>&nbsp;BBS Presents Nodevisitortally - 12/20/26<BR CLEAR=BOTH>",
            "<BR CLEAR=BOTH>", kHtmlHeader, "<HR ALIGN=LEFT WIDTH=610>",
            "<HR ALIGN=LEFT WIDTH=610>",
            "</FONT><TT><FONT SIZE=+0>&nbsp;TOTAL STATISTICS FOR TODAY" + N(8) + N(21) + "0:00" +
                N(2) + "0" + N(2) + "0" + N(2) + "0" + N(2) + "0" + N(2) + "0",
            "</P>", "</HTML>"}));
  // The code's header is compared with the constant above, which is pieced together from several
  // literals. The length catches an entity lost or doubled when that constant is edited.
  EXPECT_EQ(kHtmlHeader.size(), 275u);
  // The sums are 0, so the empty caller file that the run created stays, as after any report.
  EXPECT_TRUE(FileExists(dir.File(kCallerFileName)));
}

TEST_F(BulletinTest, CallerRows) {
  // The numbers in a record run as in the heading: minutes, then TC, TG, TM, TD and TU. Each is
  // padded on the left to 3 columns, so 23 gets one blank and 1234 none. In the first case 95
  // minutes over 1 + 3 sessions give 23, the fraction dropped. Replaced characters keep their
  // width: "@CLS@", ESC, "[2J" and DEL are 10 characters, become 10, and take 15 blanks. The ANSI
  // rows turn "@" into "?" because it opens a display code; the page leaves it, since there it
  // means nothing.
  const struct {
    const char* what;
    std::vector<CallerRecord> records;
    std::string ansi_row, html_row;  // of the first record
  } cases[] = {
      {"0 minutes show the day's average in the ANSI rows only: 95 minutes, 4 sessions",
       {Caller("ANN", "TOWN", "10:00", {0, 1}), Caller("BOB", "CITY", "11:00", {95, 3})},
       "@0F@   10:00 ANN" + B(22) + "TOWN" + B(21) + B(1) + "@07@23  1  0  0  0  0",
       "&nbsp;10:00&nbsp;ANN" + N(22) + "TOWN" + N(21) + N(2) + "0" + N(2) + "1" + N(2) + "0" +
           N(2) + "0" + N(2) + "0" + N(2) + "0<BR CLEAR=BOTH>"},
      {"0 minutes on a day without a counted session: the average is 0",
       {Caller("ANN", "TOWN", "10:00", {0, 0})},
       "@0F@   10:00 ANN" + B(22) + "TOWN" + B(21) + B(2) + "@07@0  0  0  0  0  0",
       "&nbsp;10:00&nbsp;ANN" + N(22) + "TOWN" + N(21) + N(2) + "0" + N(2) + "0" + N(2) + "0" +
           N(2) + "0" + N(2) + "0" + N(2) + "0<BR CLEAR=BOTH>"},
      {"four-digit numbers have nothing before them and push the rest right",
       {Caller("ANN", "TOWN", "10:00", {1234, 1000, 0, 0, 0, 9})},
       "@0F@   10:00 ANN" + B(22) + "TOWN" + B(21) + "@07@12341000  0  0  0  9",
       "&nbsp;10:00&nbsp;ANN" + N(22) + "TOWN" + N(21) + "1234" + "1000" + N(2) + "0" + N(2) + "0" +
           N(2) + "0" + N(2) + "9<BR CLEAR=BOTH>"},
      {"a 24-character name and place keep one blank each",
       {Caller("ABCDEFGHIJKLMNOPQRSTUVWX", "ABCDEFGHIJKLMNOPQRSTUVWX", "10:00", {5, 1})},
       "@0F@   10:00 ABCDEFGHIJKLMNOPQRSTUVWX ABCDEFGHIJKLMNOPQRSTUVWX" + B(1) + B(2) +
           "@07@5  1  0  0  0  0",
       "&nbsp;10:00&nbsp;ABCDEFGHIJKLMNOPQRSTUVWX" + N(1) + "ABCDEFGHIJKLMNOPQRSTUVWX" + N(1) +
           N(2) + "5" + N(2) + "1" + N(2) + "0" + N(2) + "0" + N(2) + "0" + N(2) +
           "0<BR CLEAR=BOTH>"},
      {"\"&\", \"<\" and \">\": named references in the page, the entities counted unescaped",
       {Caller("A&B<C", "X>Y", "10:00", {5, 1})},
       "@0F@   10:00 A&B<C" + B(20) + "X>Y" + B(22) + B(2) + "@07@5  1  0  0  0  0",
       "&nbsp;10:00&nbsp;A&amp;B&lt;C" + N(20) + "X&gt;Y" + N(22) + N(2) + "5" + N(2) + "1" + N(2) +
           "0" + N(2) + "0" + N(2) + "0" + N(2) + "0<BR CLEAR=BOTH>"},
      {"display codes and control bytes from outside never reach a caller's terminal",
       {Caller("@CLS@\x1B[2J\x7F", "@PAUSE@\t", "10:00", {5, 1})},
       "@0F@   10:00 ?CLS??[2J?" + B(15) + "?PAUSE??" + B(17) + B(2) + "@07@5  1  0  0  0  0",
       "&nbsp;10:00&nbsp;@CLS@?[2J?" + N(15) + "@PAUSE@?" + N(17) + N(2) + "5" + N(2) + "1" + N(2) +
           "0" + N(2) + "0" + N(2) + "0" + N(2) + "0<BR CLEAR=BOTH>"},
      {"the time column of a forged or damaged header line is made safe the same way",
       {Caller("ANN", "TOWN", "@4F@x", {5, 1})},
       "@0F@   ?4F?x ANN" + B(22) + "TOWN" + B(21) + B(2) + "@07@5  1  0  0  0  0",
       "&nbsp;@4F@x&nbsp;ANN" + N(22) + "TOWN" + N(21) + N(2) + "5" + N(2) + "1" + N(2) + "0" +
           N(2) + "0" + N(2) + "0" + N(2) + "0<BR CLEAR=BOTH>"},
      {"... control bytes and markup in it too, keeping its width",
       {Caller("ANN", "TOWN", std::string("\x1B\0\r<!", 5), {5, 1})},
       "@0F@   ??"
       "?<! ANN" +
           B(22) + "TOWN" + B(21) + B(2) + "@07@5  1  0  0  0  0",
       "&nbsp;???&lt;!&nbsp;ANN" + N(22) + "TOWN" + N(21) + N(2) + "5" + N(2) + "1" + N(2) + "0" +
           N(2) + "0" + N(2) + "0" + N(2) + "0<BR CLEAR=BOTH>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Callers(c.records);
    ASSERT_EQ(RunBulletins(program), std::nullopt);
    const std::vector<std::string> ansi = Lines(Ansi());
    const std::vector<std::string> html = Lines(Html());
    // Frame lines plus one line per record: 7 above and 4 below in the ANSI bulletin, 6 and 4 in
    // the page. Checking this first keeps the indexes below inside the vectors and shows that no
    // text from a record started a line of its own.
    ASSERT_EQ(ansi.size(), 11 + c.records.size());
    ASSERT_EQ(html.size(), 10 + c.records.size());
    EXPECT_EQ(ansi[7], c.ansi_row);
    EXPECT_EQ(html[6], c.html_row);
  }
  // The average changes the row only: the totals are the sums of the records as stored.
  Callers({Caller("ANN", "TOWN", "10:00", {0, 1}), Caller("BOB", "CITY", "11:00", {95, 3})});
  // Two rows at 7 and 8 and the rule at 9 put the totals at index 10. The sum is 95 minutes, 1:35;
  // had ANN's displayed 23 been added, it would read 1:58.
  ASSERT_EQ(RunBulletins(program), std::nullopt);
  EXPECT_EQ(Lines(Ansi())[10],
            "@0F@   TOTAL STATISTICS FOR TODAY" + std::string(29, ' ') + "1:35  4  0  0  0  0");
}

// A failed password check makes a record under whatever was typed at the name prompt, often the
// password itself: the bulletins, which every caller and the web see, withhold that name. A name
// that also had a session of today is a caller's and shows. The logs are scanned as a run does.
TEST_F(BulletinTest, FailedChecksWithholdTheNameTyped) {
  // 40 dashes part the sessions in an activity log.
  const std::string sep(40, '-');
  // The start of ANN's row up to the minutes, shared by the cases; they add the session count and
  // the rest. Her one signed-off session, 10:00 to 10:30, gives the 30.
  const std::string ann = "@0F@   10:00 ANN" + B(22) + "TOWN" + B(21) + B(1) + "@07@30";
  const std::string ann_html = "&nbsp;10:00&nbsp;ANN" + N(22) + "TOWN" + N(21) + N(1) + "30";
  // Both texts are padded to 25 columns like any name and place: 13 + 12 and 23 + 2. The padding
  // follows the replacement text, not the name typed, whose length would otherwise show.
  const std::string withheld = "NAME WITHHELD" + B(12) + "USER VERIFICATION ERROR" + B(2);
  const std::string withheld_html = "NAME WITHHELD" + N(12) + "USER VERIFICATION ERROR" + N(2);
  const std::string zeros = N(2) + "0" + N(2) + "0" + N(2) + "0" + N(2) + "0<BR CLEAR=BOTH>";
  // The minutes shown for a failed check are the day's average, in the ANSI rows only. In the
  // first case that is 30 minutes over 1 session, 30; in the third, BOB's session has no sign-off
  // and adds no minutes, so 30 over 2 sessions gives him 15. There ANN keeps the check's time,
  // 09:01, and its place text, because her later session was added to the record the check had
  // made.
  const struct {
    const char* what;
    std::vector<std::string> log;
    std::vector<std::string> ansi_rows, html_rows;
  } cases[] = {
      {"a new name: withheld, the time, place, numbers and the average minutes kept",
       {sep, "10:00 ANN [4] - TOWN on 12/20/26", "10:30 Signed off",
        "10:31 hunter2secret failed password check", "10:32 not examined", sep},
       {ann + "  1  0  0  0  0", "@0F@   10:31 " + withheld + B(1) + "@07@30  0  0  0  0  0"},
       {ann_html + N(2) + "1" + zeros,
        "&nbsp;10:31&nbsp;" + withheld_html + N(2) + "0" + N(2) + "0" + zeros}},
      {"a caller's name with a session before the check: the caller's row",
       {sep, "10:00 ANN [4] - TOWN on 12/20/26", "10:30 Signed off", sep,
        "11:00 ANN [4] - TOWN on 12/20/26", "11:01 ANN failed password check", sep},
       {ann + "  2  0  0  0  0"},
       {ann_html + N(2) + "2" + zeros}},
      {"... and with its session after the check, which counts into the check's record",
       {sep, "09:00 BOB [2] - CITY on 12/20/26", "09:01 ANN failed password check", sep,
        "10:00 ANN [4] - TOWN on 12/20/26", "10:30 Signed off", sep},
       {"@0F@   09:00 BOB" + B(22) + "CITY" + B(21) + B(1) + "@07@15  1  0  0  0  0",
        "@0F@   09:01 ANN" + B(22) + "USER VERIFICATION ERROR" + B(2) + B(1) +
            "@07@30  1  0  0  0  0"},
       {"&nbsp;09:00&nbsp;BOB" + N(22) + "CITY" + N(21) + N(2) + "0" + N(2) + "1" + zeros,
        "&nbsp;09:01&nbsp;ANN" + N(22) + "USER VERIFICATION ERROR" + N(2) + N(1) + "30" + N(2) +
            "1" + zeros}},
      {"names of 24 characters and past them leave no trace in the row's width",
       {sep, "10:00 ANN [4] - TOWN on 12/20/26", "10:30 Signed off",
        "10:31 ABCDEFGHIJKLMNOPQRSTUVWX failed password check", sep,
        "11:00 ANN [4] - TOWN on 12/20/26",
        "11:01 ABCDEFGHIJKLMNOPQRSTUVWXYZ0123 failed password check", sep},
       {ann + "  2  0  0  0  0", "@0F@   10:31 " + withheld + B(1) + "@07@15  0  0  0  0  0",
        "@0F@   11:01 " + withheld + B(1) + "@07@15  0  0  0  0  0"},
       {ann_html + N(2) + "2" + zeros,
        "&nbsp;10:31&nbsp;" + withheld_html + N(2) + "0" + N(2) + "0" + zeros,
        "&nbsp;11:01&nbsp;" + withheld_html + N(2) + "0" + N(2) + "0" + zeros}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(dir.File("ACTIVITY.1"), Crlf(c.log));
    WriteFile(dir.File(kLogListName), Crlf({"ACTIVITY.1"}));
    // The scan has to come first: it turns the log into the caller records that RunBulletins
    // reads.
    ASSERT_TRUE(ScanActivityLogs(program));
    ASSERT_EQ(RunBulletins(program), std::nullopt);
    const std::vector<std::string> ansi = Lines(Ansi());
    const std::vector<std::string> html = Lines(Html());
    ASSERT_EQ(ansi.size(), 11 + c.ansi_rows.size());
    ASSERT_EQ(html.size(), 10 + c.html_rows.size());
    // Cuts away the frame and compares the complete list of rows, so an extra row, a missing one
    // or a changed order fails as well as a wrong text.
    EXPECT_EQ(std::vector<std::string>(ansi.begin() + 7, ansi.end() - 4), c.ansi_rows);
    EXPECT_EQ(std::vector<std::string>(html.begin() + 6, html.end() - 4), c.html_rows);
  }
}

// A board of many nodes passes the range of one record's count in its day's sums: every totals
// line shows the true sums, laid out as any other (a longer number pushes the rest right).
TEST_F(BulletinTest, ABusyDaysTotalsShowTheTrueSums) {
  const auto many = [](size_t n, const CallerRecord& record) {
    return std::vector<CallerRecord>(n, record);
  };
  // Eight records, each within the range of a 16-bit count, whose sums are not: 4 x 29617 + 4 x
  // 29616 = 236,932 minutes, which is 3948:52, and 8 x 4100 = 32,800 in TG. TC comes to 8,000, TD
  // to 40 and TU to 96.
  std::vector<CallerRecord> issue_day =
      many(4, Caller("A", "", "10:00", {29617, 1000, 4100, 0, 5, 12}));
  for (const CallerRecord& r : many(4, Caller("B", "", "10:00", {29616, 1000, 4100, 0, 5, 12})))
    issue_day.push_back(r);
  // Time and blanks together always take 33 columns after the title text, for instance 27 + 6 for
  // "546:07" and 22 + 11 for "17894604:49". The sums have no separator beyond their padding to 3
  // columns, so 8000 and 32800 stand together as "800032800". In the last case 32767 records of
  // 32767 add up to 1,073,676,289, and the TU of -1 each to -32767, which shows that the sign is
  // kept.
  const struct {
    const char* what;
    std::vector<CallerRecord> records;
    std::string time_blanks, time, sums, html_sums;  // the sums after the time text
  } cases[] = {
      {"the largest sum one record's count can hold",
       {Caller("A", "", "10:00", {32767, 32767, 32767, 32767, 32767, 32767})},
       B(27),
       "546:07",
       "3276732767327673276732767",
       "3276732767327673276732767"},
      {"one past it",
       {Caller("A", "", "10:00", {32767, 32767, 32767, 32767, 32767, 32767}),
        Caller("B", "", "10:00", {1, 1, 1, 1, 1, 1})},
       B(27),
       "546:08",
       "3276832768327683276832768",
       "3276832768327683276832768"},
      {"8,000 calls and 236,932 minutes", issue_day, B(26), "3948:52", "800032800  0 40 96",
       "800032800" + N(2) + "0" + N(1) + "40" + N(1) + "96"},
      {"the fullest tally file a day can have",
       many(32767, Caller("A", "", "10:00", {32767, 32767, 0, 0, 0, -1})), B(22), "17894604:49",
       "1073676289  0  0  0-32767", "1073676289" + N(2) + "0" + N(2) + "0" + N(2) + "0" + "-32767"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Callers(c.records);
    // The totals are worked out directly before the run, while the caller tally still exists; the
    // run deletes it.
    ASSERT_EQ(ComputeDayTotals(program.tally, program.settings.log_path, program.totals),
              host::IoError::None);
    const std::string totals_line = "TOTAL STATISTICS FOR TODAY" + c.time_blanks + c.time + c.sums;
    EXPECT_EQ(TotalsLine(program.totals), totals_line);

    ASSERT_EQ(RunBulletins(program), std::nullopt);
    const std::vector<std::string> ansi = Lines(Ansi());
    const std::vector<std::string> html = Lines(Html());
    ASSERT_EQ(ansi.size(), 11 + c.records.size());
    ASSERT_EQ(html.size(), 10 + c.records.size());
    // Third from the end in both bulletins: in the ANSI one an empty line and "@PAUSE@" follow the
    // totals, in the page the two closing tags.
    EXPECT_EQ(ansi[ansi.size() - 3], "@0F@   " + totals_line);
    // 8 entities and then 25 less the length of the time, the same 33 columns as in the ANSI line.
    // Only the padding between the sums differs, so the cases carry a separate text for the page.
    EXPECT_EQ(html[html.size() - 3], "</FONT><TT><FONT SIZE=+0>&nbsp;TOTAL STATISTICS FOR TODAY" +
                                         N(8) + N(25 - static_cast<int>(c.time.size())) + c.time +
                                         c.html_sums);
    // The sums are above 0, so the end of the run deletes the caller tally.
    EXPECT_FALSE(FileExists(dir.File(kCallerFileName)));
  }
  // A record without minutes shows the day's average, worked from the true sums.
  std::vector<CallerRecord> with_idle = issue_day;
  // This record adds neither minutes nor sessions, so the average stays 236,932 / 8,000, shown as
  // 29. It is the ninth record, hence row 7 + 8 = 15. The 46 blanks are 21 after the name and 25
  // for the empty place.
  with_idle.push_back(Caller("IDLE", "", "23:00", {0, 0}));
  Callers(with_idle);
  ASSERT_EQ(RunBulletins(program), std::nullopt);
  EXPECT_EQ(Lines(Ansi())[15], "@0F@   23:00 IDLE" + B(46) + B(1) + "@07@29  0  0  0  0  0");
}

TEST_F(BulletinTest, TitleBlanksCountTheTrimmedNameAndDate) {
  const struct {
    std::string bbs_name;
    std::string ansi_title;
  } cases[] = {
      {" My BBS ", " My BBS  Presents Nodevisitortally " + std::string(27, ' ') + "12/20/26   "},
      {std::string(33, 'N'), std::string(33, 'N') + " Presents Nodevisitortally 12/20/26   "},
      {std::string(40, 'N'), std::string(40, 'N') + " Presents Nodevisitortally 12/20/26   "},
  };
  for (const auto& c : cases) {
    program.settings.bbs_name = c.bbs_name;
    ASSERT_EQ(RunBulletins(program), std::nullopt);
    EXPECT_EQ(Lines(Ansi())[2], " @40@ \xB3@4F@   " + c.ansi_title + "@40@\xB3 @0F@");
    EXPECT_EQ(Lines(Html())[2], "<P><B><FONT SIZE=+1>&nbsp;" + c.bbs_name +
                                    " Presents Nodevisitortally - 12/20/26<BR CLEAR=BOTH>");
  }
}

// A path of 3 characters or fewer, blanks aside, writes no bulletin; the rest of the run goes on.
TEST_F(BulletinTest, ShortBulletinPathsWriteNothing) {
  // Kept aside because the loop overwrites the settings with the short paths.
  const std::string ansi = program.settings.ansi_bulletin_path;
  const std::string html = program.settings.html_bulletin_path;
  for (const std::string short_path : {"", "   ", "a:b", " abc "}) {
    SCOPED_TRACE('"' + short_path + '"');
    // One path is short and the other usable, in turn, so each bulletin is shown to be skipped
    // without holding back the other or the deletion of the tally files.
    for (const bool ansi_short : {true, false}) {
      std::filesystem::remove(ansi);
      std::filesystem::remove(html);
      // Both tally files are written for each round, since the round before ended with their
      // deletion.
      Callers({Caller("ANN", "TOWN", "10:00", {5, 1, 1})});
      Doors();
      program.settings.ansi_bulletin_path = ansi_short ? short_path : ansi;
      program.settings.html_bulletin_path = ansi_short ? html : short_path;
      EXPECT_EQ(RunBulletins(program), std::nullopt);
      EXPECT_EQ(FileExists(ansi), !ansi_short);
      EXPECT_EQ(FileExists(html), ansi_short);
      EXPECT_FALSE(FileExists(dir.File(kCallerFileName)));
      EXPECT_FALSE(FileExists(dir.File(kDoorFileName)));
    }
    // The short text was not taken as a relative file name either, which would have left a file in
    // the working directory.
    EXPECT_FALSE(host::Exists(short_path));
  }
}

// Any failure ends the run: what was written stays, nothing after it happens, the tally files
// stay for the next run, and the SysOp learns which file failed.
TEST_F(BulletinTest, FailuresEndTheRunAndKeepTheTallyFiles) {
  const std::string missing = dir.File("missing/NVTALLY.BBS");
  program.settings.ansi_bulletin_path = missing;
  Callers({Caller("ANN", "TOWN", "10:00", {5, 1, 1})});
  Doors();
  const std::optional<BulletinFailure> failure = RunBulletins(program);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->path, missing);
  EXPECT_EQ(failure->error, host::IoError::PathNotFound);
  EXPECT_EQ(FailureLine(*failure),
            "nvtally: bulletin run stopped: cannot write \"" + missing + "\": path not found");
  // The ANSI bulletin is written first, so its failure means that the page is not begun.
  EXPECT_FALSE(FileExists(dir.File("NVTALLY.HTM")));
  EXPECT_TRUE(FileExists(dir.File(kCallerFileName)));
  EXPECT_TRUE(FileExists(dir.File(kDoorFileName)));
  testing::internal::CaptureStderr();
  // A second run can meet the same failure because the first kept its input. WriteBulletins turns
  // it into the exit status and one line on standard error, with nothing shown as a message.
  EXPECT_EQ(WriteBulletins(program), kExitBulletinFailure);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), FailureLine(*failure) + "\n");
  EXPECT_TRUE(messages.shown.empty());

  // A device where the bulletin belongs is never written to, nor replaced by a file.
  if (FileExists("/dev/full")) {
    // Writes to /dev/full fail for lack of space. The error expected is NotRegularFile, so the
    // path must be refused for what it is and not after an attempt to write. The case is skipped
    // where the device does not exist.
    program.settings.ansi_bulletin_path = "/dev/full";
    const std::optional<BulletinFailure> device = RunBulletins(program);
    ASSERT_TRUE(device.has_value());
    EXPECT_EQ(device->path, "/dev/full");
    EXPECT_EQ(device->error, host::IoError::NotRegularFile);
    EXPECT_FALSE(std::filesystem::is_regular_file("/dev/full"));
    EXPECT_FALSE(FileExists(dir.File("NVTALLY.HTM")));
    EXPECT_TRUE(FileExists(dir.File(kCallerFileName)));
  }

  // The page fails after the ANSI bulletin was written whole.
  program.settings.ansi_bulletin_path = dir.File("NVTALLY.BBS");
  // A directory cannot be replaced by a file, which makes the page fail while the ANSI path is
  // good again.
  program.settings.html_bulletin_path = dir.path;  // a directory
  ASSERT_TRUE(RunBulletins(program).has_value());
  // "@PAUSE@" is the last line of a complete bulletin, so finding it at the end shows that the
  // ANSI file was finished before the page failed.
  EXPECT_EQ(Lines(Ansi()).back(), "@PAUSE@");
  EXPECT_TRUE(FileExists(dir.File(kCallerFileName)));
  EXPECT_TRUE(FileExists(dir.File(kDoorFileName)));

  // A caller file that cannot be read stops the run before any bulletin.
  std::filesystem::remove(dir.File("NVTALLY.BBS"));
  std::filesystem::remove(dir.File(kCallerFileName));
  // A directory under the caller tally's name exists but cannot be read as a file, so this reaches
  // the read error and not the case of a missing tally, which a run creates.
  std::filesystem::create_directory(dir.File(kCallerFileName));
  const std::optional<BulletinFailure> unread = RunBulletins(program);
  ASSERT_TRUE(unread.has_value());
  // Tells a file that could not be read from one that could not be written.
  EXPECT_FALSE(unread->writing);
  EXPECT_EQ(unread->path, host::JoinPath(dir.path, kCallerFileName));
  EXPECT_FALSE(FileExists(dir.File("NVTALLY.BBS")));
  EXPECT_TRUE(FileExists(dir.File(kDoorFileName)));
}

}  // namespace
}  // namespace nv
