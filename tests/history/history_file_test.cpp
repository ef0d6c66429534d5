// The history file: a day stored and read back byte for byte, a day stored again replacing its
// rows, what a SysOp's sqlite3 sees, and every kind of file found under its name.
#include "history/history_file.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include "core/tally.h"
#include "core/work_files.h"
#include "support/temp_dir.h"

namespace nv::history {
namespace {

// Doors, messages, downloads and uploads are the same for each record and differ from one another,
// so a swapped column shows up in the sums: two callers give 4, 6, 8 and 10.
CallerRecord Caller(std::string_view name, std::string_view from, int calls, int minutes) {
  CallerRecord r;
  r.caller_name = FixedText(name, 24);
  r.calling_from = FixedText(from, 24);
  r.first_time = FixedText("09:05", 5);
  r.calls = static_cast<int16_t>(calls);
  r.minutes = static_cast<int16_t>(minutes);
  r.doors = 2;
  r.messages = 3;
  r.downloads = 4;
  r.uploads = 5;
  r.client_flag = 1;
  return r;
}

// The figures agree with one another: the callers' calls (2 + 1), the hours (1 + 2) and the logs
// (2 + 1 + 0) each come to 3, and the failed names (2 + 1) match failed_logins. Change one and the
// literal rows expected in the first test may need to follow.
Day SampleDay() {
  Day day;
  day.date = {2026, 12, 31};
  // Bytes of the code page above 7F, one the code page leaves undefined, a control byte, a
  // quote: each must come back as it went in.
  day.callers = {Caller("J\xC9R\xD4ME \x81X", "M\xDCNCHEN \x93Q\x94", 2, 40),
                 Caller("BOB'S\x01", "", 1, 5)};
  // Runs parallel to callers, one entry for each. 1439 is 23:59, the last minute of a day (23 * 60
  // + 59); -1 stands for no minute and comes out of the database as an empty column.
  day.last_minute = {1439, -1};
  DoorRecord door;
  door.door_name = FixedText("L.O.R.D. \x80", 24);
  door.times_played = 7;
  day.doors = {door};
  // The first and the last hour, to catch an index off by one at either end. The hours between
  // stay at zero and get no row in the hours table.
  day.calls_by_hour[0] = 1;
  day.calls_by_hour[23] = 2;
  day.failed_logins = 3;
  day.failed_names = {{"S3CRET\xA7", 2}, {"X", 1}};
  // One log name comes twice, the second time with no calls: order, duplicates and zero counts
  // must all survive storing.
  day.calls_by_log = {{"ACTIVITY.1", 2}, {"ACTIVITY.2", 1}, {"ACTIVITY.1", 0}};
  day.new_callers = 1;
  return day;
}

// Records are compared in their encoded form, so a difference in any encoded byte counts. The
// sizes are asserted first because the loops index both days; a failed assertion leaves this
// helper only, and the calling test runs on.
void ExpectSameDay(const Day& a, const Day& b) {
  ASSERT_EQ(a.callers.size(), b.callers.size());
  for (size_t i = 0; i < a.callers.size(); ++i) {
    EXPECT_EQ(EncodeCaller(a.callers[i]), EncodeCaller(b.callers[i])) << i;
  }
  ASSERT_EQ(a.doors.size(), b.doors.size());
  for (size_t i = 0; i < a.doors.size(); ++i) {
    EXPECT_EQ(EncodeDoor(a.doors[i]), EncodeDoor(b.doors[i])) << i;
  }
  EXPECT_EQ(a.date, b.date);
  EXPECT_EQ(a.last_minute, b.last_minute);
  EXPECT_EQ(a.calls_by_hour, b.calls_by_hour);
  EXPECT_EQ(a.failed_logins, b.failed_logins);
  EXPECT_EQ(a.failed_names, b.failed_names);
  EXPECT_EQ(a.calls_by_log, b.calls_by_log);
  EXPECT_EQ(a.new_callers, b.new_callers);
  EXPECT_EQ(a.partial, b.partial);
}

// The rows of a query as a SysOp's sqlite3 prints them, "|" between the columns.
std::string Query(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  // Read-only, so that looking at a file can neither create nor change it. A failed open or query
  // gives an empty text, which then fails the caller's comparison.
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::string out;
  // The callback runs once for each row. It has to be a lambda without captures to pass as a C
  // function pointer, so the text travels through the void pointer. A NULL prints as nothing, just
  // like an empty string.
  sqlite3_exec(
      db, sql,
      [](void* to, int n, char** values, char**) {
        auto& text = *static_cast<std::string*>(to);
        for (int i = 0; i < n; ++i)
          text += std::string(i ? "|" : "") + (values[i] ? values[i] : "");
        text += "\n";
        return 0;
      },
      &out, nullptr);
  sqlite3_close(db);
  return out;
}

// Opens for writing and creates the file when it is absent, which the case of another program's
// database relies on.
void Exec(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

TEST(HistoryFileTest, ADayComesBackAsItWasStoredAndAStoredDayIsReplacedWhole) {
  nvtest::TempDir dir;
  const std::string path = HistoryPath(dir.path), file = host::NativePath(path);
  EXPECT_EQ(file, host::NativePath(host::JoinPath(dir.path, kHistoryFileName)));
  const Day day = SampleDay();
  {
    // The block ends the writer's life before the file is opened again, so what is loaded below
    // comes from the file and not from the object that stored it.
    HistoryFile history;
    ASSERT_EQ(history.Open(path, true), State::Usable) << history.failure();
    ASSERT_TRUE(history.Begin());
    ASSERT_TRUE(history.Put(day));
    ASSERT_TRUE(history.PutTrim({2027, 1, 7}, {2026, 12, 31}, "12/31/26"));
    ASSERT_TRUE(history.Commit());
  }
  HistoryFile history;
  ASSERT_EQ(history.Open(path, false), State::Usable) << history.failure();
  EXPECT_FALSE(history.writable());
  Day back;
  ASSERT_TRUE(history.Load(day.date, back));
  ExpectSameDay(day, back);
  EXPECT_FALSE(history.Load({2026, 12, 30}, back));

  // What sqlite3 shows: the figures of the day's JSON line, its records in UTF-8.
  EXPECT_EQ(Query(file, "SELECT * FROM days"), "2026-12-31|12/31/26|3|2|1|45|4|6|8|10|3|0\n");
  // Each byte above 7F becomes its UTF-8 form: C9 turns into C3 89, the quote 93 into E2 80 9C,
  // and the undefined 81 into C2 81, so it is not lost. Bob's line ends in two empty columns, his
  // empty calling_from and the minute -1.
  EXPECT_EQ(Query(file, "SELECT name, calling_from, last_minute FROM callers ORDER BY record"),
            "J\xC3\x89R\xC3\x94ME \xC2\x81X|M\xC3\x9CNCHEN \xE2\x80\x9CQ\xE2\x80\x9D|1439\n"
            "BOB'S\x01||\n");
  EXPECT_EQ(Query(file, "SELECT hour, calls FROM hours ORDER BY hour"), "0|1\n23|2\n");
  EXPECT_EQ(Query(file, "SELECT * FROM trims"), "2027-01-07|2026-12-31|12/31/26\n");
  EXPECT_EQ(history.LatestCutoff(), std::optional<host::Date>({2026, 12, 31}));
  EXPECT_EQ(Query(file, "PRAGMA journal_mode"), "wal\n");

  // Stored again with fewer records: nothing of the first storing is left.
  HistoryFile writer;
  ASSERT_EQ(writer.Open(path, true), State::Usable);
  Day fewer = day;
  fewer.partial = true;
  // Callers and last_minute shrink together to stay parallel.
  fewer.callers.resize(1);
  fewer.last_minute.resize(1);
  fewer.doors.clear();
  fewer.failed_names.clear();
  ASSERT_TRUE(writer.Begin());
  ASSERT_TRUE(writer.Put(fewer));
  ASSERT_TRUE(writer.Commit());
  // The same Day object is loaded into again: Load has to replace its lists, since records added
  // to the old ones would fail the size checks.
  ASSERT_TRUE(writer.Load(day.date, back));
  ExpectSameDay(fewer, back);
  const auto dates = writer.Dates();
  ASSERT_TRUE(dates);
  EXPECT_EQ(*dates, std::vector<host::Date>{day.date});

  // A transaction rolled back leaves no trace.
  Day other = day;
  other.date = {2027, 1, 1};
  ASSERT_TRUE(writer.Begin());
  ASSERT_TRUE(writer.Put(other));
  writer.Rollback();
  EXPECT_EQ(writer.Dates()->size(), 1u);
}

// A history of 28 days, all of it in the database file itself (no -wal).
void StoreFebruary(const std::string& path) {
  {
    HistoryFile h;
    ASSERT_EQ(h.Open(path, true), State::Usable);
    ASSERT_TRUE(h.Begin());
    for (int d = 1; d <= 28; ++d) {
      Day day = SampleDay();
      day.date = {2026, 2, d};
      ASSERT_TRUE(h.Put(day));
    }
    ASSERT_TRUE(h.Commit());
  }
  // Moves what the write-ahead log still holds into the database file and empties that log.
  // Without it, cutting or altering the main file might miss pages, or the log might make up for
  // them. It comes after the block so that the writer no longer holds the file.
  Exec(path, "PRAGMA wal_checkpoint(TRUNCATE)");
}

TEST(HistoryFileTest, EveryOtherFileUnderItsNameIsToldAndLeftAsItIs) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    State to_write, to_read;
  };
  const Case cases[] = {
      {"text", [](const std::string& p) { nvtest::WriteFile(p, "a letter\r\n"); }, State::Damaged,
       State::Damaged},
      {"another program's database",
       [](const std::string& p) { Exec(p, "CREATE TABLE notes (t TEXT)"); }, State::Foreign,
       State::Foreign},
      {"a database of ours with its tables dropped",
       [](const std::string& p) {
         HistoryFile h;
         ASSERT_EQ(h.Open(p, true), State::Usable);
         Exec(p, "DROP TABLE trims");
       },
       State::Foreign, State::Foreign},
      {"a later version's",
       [](const std::string& p) {
         HistoryFile h;
         ASSERT_EQ(h.Open(p, true), State::Usable);
         // Files made here carry kSchemaVersion in user_version, as the last test checks; a higher
         // number marks a later layout.
         Exec(p, "PRAGMA user_version=2");
       },
       State::Newer, State::Newer},
      {"a history cut short",
       [](const std::string& p) {
         StoreFebruary(p);
         // The first half keeps the SQLite header, so the file still looks like a database and the
         // loss lies in its missing pages.
         const std::string bytes = nvtest::ReadFile(p);
         nvtest::WriteFile(p, bytes.substr(0, bytes.size() / 2));
       },
       State::Damaged, State::Damaged},
      {"a history whose every page is misread (its reserved bytes changed)",
       [](const std::string& p) {
         StoreFebruary(p);
         std::string bytes = nvtest::ReadFile(p);
         // Offset 20 of the SQLite header holds the number of bytes reserved at the end of each
         // page. At 255 the usable part of every page shrinks, while the signature at the start of
         // the file stays valid.
         bytes[20] = '\xff';
         nvtest::WriteFile(p, bytes);
       },
       State::Damaged, State::Damaged},
  };
  for (const Case& c : cases) {
    nvtest::TempDir dir;
    const std::string path = HistoryPath(dir.path), file = host::NativePath(path);
    c.make(file);
    const std::string before = nvtest::ReadFile(file);
    // Both opens use the same file, writing first, so a change made by the first would also reach
    // the second and the comparison of bytes after the loop.
    for (const bool to_write : {true, false}) {
      HistoryFile history;
      EXPECT_EQ(history.Open(path, to_write), to_write ? c.to_write : c.to_read) << c.what;
      EXPECT_FALSE(history.Begin()) << c.what;
      EXPECT_FALSE(history.Dates()) << c.what;
      EXPECT_FALSE(StateText(history).empty());
      // Told on one line of standard error, however many problems the check finds.
      EXPECT_EQ(StateText(history).find('\n'), std::string::npos) << c.what;
    }
    EXPECT_EQ(nvtest::ReadFile(file), before) << c.what;
  }
}

TEST(HistoryFileTest, AnEmptyFileBecomesAHistoryAndAMissingOneIsMadeOnlyToWrite) {
  nvtest::TempDir dir;
  const std::string path = HistoryPath(dir.path), file = host::NativePath(path);
  HistoryFile reader;
  // Opened to read, a missing history is reported and no file is left behind.
  EXPECT_EQ(reader.Open(path, false), State::Missing);
  EXPECT_FALSE(nvtest::FileExists(file));
  nvtest::WriteFile(file, "");
  HistoryFile history;
  EXPECT_EQ(history.Open(path, true), State::Usable) << history.failure();
  EXPECT_EQ(Query(file, "PRAGMA user_version"), std::to_string(kSchemaVersion) + "\n");
  HistoryFile none;
  // Opening to write makes the file but not its directory, so a path through a missing one cannot
  // be opened.
  EXPECT_EQ(none.Open(dir.File("missing/NVHISTORY.DB"), true), State::CannotOpen);
}

}  // namespace
}  // namespace nv::history
