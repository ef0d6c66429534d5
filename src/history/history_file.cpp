/*
 * Keeps the daily tallies, the trims and the log reading positions in one SQLite database. Open
 * finds out whether the file is a history and whether it can be written, and leaves the answer in
 * state_, which the reading methods ask before they touch the database. Writing goes through
 * Begin, any number of Put calls, then Commit or Rollback; in_transaction_ guards that order.
 * Statement carries the first SQLite error of a query, and Fail turns it into failure_, the text
 * that StateText shows. Text is stored as UTF-8 and dates as ISO text, and both are turned back on
 * reading.
 */
#include "history/history_file.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

#include "core/failed_check.h"
#include "core/text.h"
#include "core/today_key.h"
#include "core/work_files.h"

namespace nv::history {

namespace {

// "NVHT": set in every history this program makes, so that another program's database under
// the same name is told apart and left alone.
constexpr int kApplicationId = 0x4E564854;
// How long a write waits for another writer (a trim and a trends run at once) before it fails.
constexpr int kBusyMilliseconds = 10000;

// Setup refuses a file that lacks one of these, so a table added to kSchema belongs here too; one
// that Put fills for each day also belongs in kDayTables, or the day's old rows would stay when it
// is stored again.
constexpr const char* kTables[] = {"days",      "hours", "callers",  "doors",    "failed_names",
                                   "log_calls", "trims", "cut_days", "readings", "trim_cuts"};
// The tables with rows of one day each.
constexpr const char* kDayTables[] = {"days",  "hours",        "callers",
                                      "doors", "failed_names", "log_calls"};

// The inserts below name no columns, so the order of the columns here is the order in which they
// bind their values. The index callers_by_key serves NewCallers: two equal columns first, then the
// range of dates.
constexpr char kSchema[] =
    "CREATE TABLE days (date TEXT PRIMARY KEY, day_key TEXT NOT NULL, calls INTEGER NOT NULL,"
    " callers INTEGER NOT NULL, new_callers INTEGER NOT NULL, minutes INTEGER NOT NULL,"
    " doors INTEGER NOT NULL, messages INTEGER NOT NULL, downloads INTEGER NOT NULL,"
    " uploads INTEGER NOT NULL, failed_logins INTEGER NOT NULL, partial INTEGER NOT NULL)"
    " WITHOUT ROWID;"
    "CREATE TABLE hours (date TEXT NOT NULL, hour INTEGER NOT NULL, calls INTEGER NOT NULL,"
    " PRIMARY KEY (date, hour)) WITHOUT ROWID;"
    "CREATE TABLE callers (date TEXT NOT NULL, record INTEGER NOT NULL, name TEXT NOT NULL,"
    " calling_from TEXT NOT NULL, first_time TEXT NOT NULL, minutes INTEGER NOT NULL,"
    " calls INTEGER NOT NULL, doors INTEGER NOT NULL, messages INTEGER NOT NULL,"
    " downloads INTEGER NOT NULL, uploads INTEGER NOT NULL, client INTEGER NOT NULL,"
    " last_minute INTEGER, caller_key TEXT NOT NULL, failed_check INTEGER NOT NULL,"
    " PRIMARY KEY (date, record)) WITHOUT ROWID;"
    "CREATE INDEX callers_by_key ON callers (caller_key, failed_check, date);"
    "CREATE TABLE doors (date TEXT NOT NULL, record INTEGER NOT NULL, name TEXT NOT NULL,"
    " played INTEGER NOT NULL, PRIMARY KEY (date, record)) WITHOUT ROWID;"
    "CREATE TABLE failed_names (date TEXT NOT NULL, name TEXT NOT NULL, times INTEGER NOT NULL,"
    " PRIMARY KEY (date, name)) WITHOUT ROWID;"
    "CREATE TABLE log_calls (date TEXT NOT NULL, position INTEGER NOT NULL, log TEXT NOT NULL,"
    " calls INTEGER NOT NULL, PRIMARY KEY (date, position)) WITHOUT ROWID;"
    "CREATE TABLE trims (trimmed_on TEXT PRIMARY KEY, cutoff_day TEXT NOT NULL,"
    " cutoff_key TEXT NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE cut_days (date TEXT PRIMARY KEY) WITHOUT ROWID;"
    "CREATE TABLE readings (log TEXT PRIMARY KEY, identity TEXT NOT NULL, start INTEGER NOT NULL,"
    " window_length INTEGER NOT NULL, window_crc INTEGER NOT NULL, mark INTEGER NOT NULL, "
    "resume_day TEXT NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE trim_cuts (log TEXT NOT NULL, mark_before INTEGER NOT NULL,"
    " mark_after INTEGER NOT NULL, bytes INTEGER NOT NULL, PRIMARY KEY (log, mark_before))"
    " WITHOUT ROWID;";

// One prepared statement, finalized however its use ends.
class Statement {
 public:
  // A failed prepare leaves stmt_ null and its error in code_; Step then returns that error
  // without running anything, so the callers need not check here.
  Statement(sqlite3* db, const char* sql) {
    code_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  // A copy would finalize the same statement a second time.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // The first failure of prepare, bind or step, else SQLITE_OK; a row or the end of the rows is
  // not a failure. This is how a loop's end is told from an error.
  int code() const { return code_; }
  // Values go to the question marks from left to right, numbered from 1 by bound_, so the order of
  // the chained calls is the order of the SQL.
  Statement& Bind(int value) {
    Note(sqlite3_bind_int(stmt_, ++bound_, value));
    return *this;
  }
  // SQLITE_TRANSIENT makes SQLite take its own copy, so a temporary string such as FieldText's
  // result may be bound and be gone before Step.
  Statement& Bind(std::string_view text) {
    Note(sqlite3_bind_text(stmt_, ++bound_, text.data(), static_cast<int>(text.size()),
                           SQLITE_TRANSIENT));
    return *this;
  }
  // SQLite's integers are signed; a value above the signed range is stored as a negative number,
  // and Int64 turns it back into the same unsigned one.
  Statement& Bind64(uint64_t value) {
    Note(sqlite3_bind_int64(stmt_, ++bound_, static_cast<sqlite3_int64>(value)));
    return *this;
  }
  Statement& BindNull() {
    Note(sqlite3_bind_null(stmt_, ++bound_));
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE, or the failure.
  int Step() {
    // After an earlier failure, a bind's too, the statement is not run, so no row is written with
    // a value missing.
    if (code_ != SQLITE_OK) return code_;
    const int step = sqlite3_step(stmt_);
    if (step != SQLITE_ROW && step != SQLITE_DONE) code_ = step;
    return step;
  }
  // For the next row to insert.
  void Reset() {
    // code_ is left as it is: a statement that has failed stays failed through further rows.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    bound_ = 0;
  }
  // Columns count from 0, unlike the parameters of Bind, which count from 1.
  int Int(int column) const { return sqlite3_column_int(stmt_, column); }
  uint64_t Int64(int column) const {
    return static_cast<uint64_t>(sqlite3_column_int64(stmt_, column));
  }
  bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
  std::string Text(int column) const {
    // The text is asked for before its length, so that the length is that of the UTF-8 form. NULL
    // gives an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                : std::string();
  }

 private:
  // A later error does not replace the first one, which names the cause.
  void Note(int code) {
    if (code_ == SQLITE_OK) code_ = code;
  }
  sqlite3_stmt* stmt_ = nullptr;
  int code_ = SQLITE_OK;
  int bound_ = 0;
};

// A record's text field without its blank fill, in UTF-8.
std::string FieldText(std::string_view field) {
  // A field of blanks alone finds no last character and gives an empty text.
  const size_t end = field.find_last_not_of(' ');
  return Utf8FromAnsi(field.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

// The zero fill makes the order of the texts the order of the dates, which the queries' ORDER BY,
// max() and "date<?" rely on: "2024-09-30" sorts before "2024-10-01".
std::string IsoText(const host::Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

// Takes ten characters that hold three numbers with dashes between them; other text gives nullopt,
// and the methods that read lists of rows leave such a row out.
std::optional<host::Date> ParseIso(std::string_view text) {
  host::Date date;
  if (text.size() != 10 || std::sscanf(std::string(text).c_str(), "%4d-%2d-%2d", &date.year,
                                       &date.month, &date.day) != 3) {
    return std::nullopt;
  }
  return date;
}

// The file as an SQLite URI that reads it without locks or a -shm file.
std::string ImmutableUri(std::string_view name) {
  // "C:\BBS\a#1.db" becomes "file:/C:/BBS/a%231.db?immutable=1": a slash before the drive letter,
  // slashes for backslashes, and the characters that would end the path in a URI escaped.
  std::string uri = "file:";
  if (name.size() > 1 && name[1] == ':') uri += '/';  // a drive letter
  for (const char c : name) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c == '\\' ? '/' : c;
    }
  }
  return uri + "?immutable=1";
}

// These two codes speak of the file's content; Open and Setup take other failures as a file that
// cannot be opened.
bool Damage(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; }

// The integrity check's report can run to a hundred lines; a failure is told on one, so the
// first problem it names stands for the rest.
std::string FirstProblem(std::string_view report) {
  // A report of "*** in database main ***", "A" and "B" on three lines gives "A (and more)".
  // Without a line end the last line runs to the end of the report, and `start` then passes its
  // size and ends the loop.
  std::vector<std::string_view> problems;
  for (size_t start = 0; start <= report.size();) {
    const size_t end = std::min(report.find('\n', start), report.size());
    const std::string_view line = report.substr(start, end - start);
    if (!line.empty() && !line.starts_with("***")) problems.push_back(line);  // not a list's head
    start = end + 1;
  }
  if (problems.empty()) return "failed";
  return std::string(problems.front()) + (problems.size() > 1 ? " (and more)" : "");
}

}  // namespace

std::string HistoryPath(const std::string& program_dir) {
  return host::JoinPath(program_dir, kHistoryFileName);
}

HistoryFile::~HistoryFile() { Close(); }

// The rollback needs the connection, so it comes before the close. SQLite takes a null handle
// here, and db_ is set to null, so Close may be called again or before any Open.
void HistoryFile::Close() {
  if (in_transaction_) Rollback();
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

// Returns false so that a method can record the error and leave in one statement. It must run
// before another call on the connection, since SQLite keeps the message of the latest call alone.
bool HistoryFile::Fail(int code) {
  failure_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
  // The connection may hold no error of its own while `code` is one; the general text for the code
  // is then used.
  if (failure_.empty() || failure_ == "not an error") failure_ = sqlite3_errstr(code);
  // Damage met in the middle of the work also changes the state, after which Begin and the reading
  // methods refuse.
  if (Damage(code)) state_ = State::Damaged;
  return false;
}

// Tries up to three ways: for writing, for reading, and for reading as an immutable file. Each is
// tried when the one before ends in CannotOpen; a foreign, newer or damaged file found by Setup
// ends the search, since another way of opening would not change it.
State HistoryFile::Open(const std::string& path, bool to_write) {
  Close();
  failure_.clear();
  const std::string name = host::Utf8Path(path);
  if (name.empty()) {
    failure_ = "bad file name";
    return state_ = State::CannotOpen;
  }
  // Asked before SQLite is, so that a missing history is told apart from one that cannot be
  // opened. With to_write the file is created instead.
  if (!to_write && !host::Exists(path)) return state_ = State::Missing;
  if (to_write) {
    const int code =
        sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code == SQLITE_OK) {
      writable_ = true;
      state_ = Setup(true);
      if (state_ != State::CannotOpen) return state_;
    } else {
      Fail(code);
    }
    // The second Open below clears failure_, so the reason why writing failed is kept here.
    const std::string why = failure_;
    Close();
    // A history this run cannot write may still be read.
    if (!host::Exists(path)) return state_ = State::CannotOpen;
    // The state is then Usable with writable_ false, and failure_ holds the reason for that: Begin
    // refuses, and StateText shows "read only" with the reason.
    if (Open(path, false) == State::Usable) {
      failure_ = why;
      return state_;
    }
    // When reading fails as well, the first reason is told; a state such as Foreign or Damaged
    // keeps the text that belongs to it.
    if (state_ == State::CannotOpen) failure_ = why;
    return state_;
  }
  writable_ = false;
  int code = sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
  if (code == SQLITE_OK && (state_ = Setup(false)) != State::CannotOpen) return state_;
  // Setup has already recorded its own failure; this is for an open that failed before Setup ran.
  if (code != SQLITE_OK) Fail(code);
  // SQLite can hand out a handle even when the open fails, so it is closed in both cases before
  // db_ is filled again.
  sqlite3_close_v2(db_);
  db_ = nullptr;
  // A history in WAL mode needs its -shm file even to be read; where the directory cannot take
  // one, it is read as a file nobody changes meanwhile.
  code = sqlite3_open_v2(ImmutableUri(name).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                         nullptr);
  if (code != SQLITE_OK) {
    Fail(code);
    return state_ = Damage(code) ? State::Damaged : State::CannotOpen;
  }
  return state_ = Setup(false);
}

// Decides in steps what the file is: its marks, its schema version, its soundness, its tables, and
// for writing the journal mode. The marks come first, so another program's database is refused
// before anything is written to it.
State HistoryFile::Setup(bool to_write) {
  // Set before the first query, so that the queries here wait for another writer too.
  sqlite3_busy_timeout(db_, kBusyMilliseconds);
  state_ = State::CannotOpen;
  // No row and no error counts as success and leaves `value` at its 0.
  const auto pragma = [&](const char* sql, int& value) {
    Statement s(db_, sql);
    const int step = s.Step();
    if (step == SQLITE_ROW) value = s.Int(0);
    return step == SQLITE_ROW ? SQLITE_OK : s.code();
  };
  int application = 0, version = 0, tables = 0;
  int code = pragma("PRAGMA application_id", application);
  if (code == SQLITE_OK) code = pragma("PRAGMA user_version", version);
  if (code == SQLITE_OK) code = pragma("SELECT count(*) FROM sqlite_master", tables);
  if (code != SQLITE_OK) {
    Fail(code);
    return Damage(code) ? State::Damaged : State::CannotOpen;
  }
  // SQLite gives 0 for both marks where none was set, so the count of tables is needed to tell an
  // empty file from another program's database without marks.
  if (application == 0 && version == 0 && tables == 0) {
    // A new file, or an empty one: made a history, whole or not at all.
    if (!to_write) {
      failure_ = "empty";
      return State::Foreign;
    }
    // The two marks are part of the database file and are written in the same transaction as the
    // tables, so a history with marks but without tables cannot be left behind.
    const std::string make = std::string("BEGIN IMMEDIATE;") + kSchema +
                             "PRAGMA application_id=" + std::to_string(kApplicationId) +
                             ";PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";COMMIT;";
    code = sqlite3_exec(db_, make.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
      // Before the ROLLBACK, which would replace the error message on the connection.
      Fail(code);
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return Damage(code) ? State::Damaged : State::CannotOpen;
    }
    // The values read above are from before the tables were made; these let the new file pass the
    // checks below.
    application = kApplicationId;
    version = kSchemaVersion;
  }
  if (application != kApplicationId) {
    failure_ = "not a history of Nodevisitortally";
    return State::Foreign;
  }
  // A newer schema is refused for reading as well, since its columns may mean something else. An
  // older one from version 1 on goes through to the checks that follow.
  if (version > kSchemaVersion) {
    failure_ =
        "schema " + std::to_string(version) + ", this one knows " + std::to_string(kSchemaVersion);
    return State::Newer;
  }
  if (version < 1) {
    failure_ = "no schema version";
    return State::Foreign;
  }
  {
    // Runs at each opening, so its time grows with the history. A sound file answers with the one
    // row "ok".
    Statement check(db_, "PRAGMA quick_check");
    const int step = check.Step();
    if (step != SQLITE_ROW) {
      Fail(check.code());
      return Damage(check.code()) ? State::Damaged : State::CannotOpen;
    }
    if (check.Text(0) != "ok") {
      failure_ = "integrity check: " + FirstProblem(check.Text(0));
      return State::Damaged;
    }
  }
  {
    Statement have(db_, "SELECT name FROM sqlite_master WHERE type='table'");
    std::vector<std::string> names;
    while (have.Step() == SQLITE_ROW) names.push_back(have.Text(0));
    // The right marks alone are not enough: a table missing here would otherwise show up later as
    // a failed query.
    for (const char* table : kTables) {
      if (std::find(names.begin(), names.end(), table) == names.end()) {
        failure_ = std::string("no table ") + table;
        return State::Foreign;
      }
    }
  }
  if (to_write) {
    // WAL: a page being read is never blocked by a trim's write; FULL: a commit is on the disk
    // before the trim that relies on it touches a log.
    Statement wal(db_, "PRAGMA journal_mode=WAL");
    if (wal.Step() != SQLITE_ROW || wal.Text(0) != "wal") {
      return wal.code() != SQLITE_OK ? (Fail(wal.code()), State::CannotOpen) : State::CannotOpen;
    }
    code = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return Fail(code), State::CannotOpen;
  }
  return State::Usable;
}

// An empty list means a history without days; nullopt means that it could not be read.
std::optional<std::vector<host::Date>> HistoryFile::Dates() {
  if (state_ != State::Usable) return std::nullopt;
  Statement s(db_, "SELECT date FROM days ORDER BY date");
  std::vector<host::Date> dates;
  int step;
  while ((step = s.Step()) == SQLITE_ROW) {
    if (const std::optional<host::Date> date = ParseIso(s.Text(0))) dates.push_back(*date);
  }
  if (step != SQLITE_DONE) {
    Fail(s.code());
    return std::nullopt;
  }
  return dates;
}

// `day` is emptied first, so its old content is gone whatever the result.
bool HistoryFile::Load(const host::Date& date, Day& day) {
  if (state_ != State::Usable) return false;
  const std::string iso = IsoText(date);
  day = Day{};
  day.date = date;
  {
    Statement s(db_, "SELECT new_callers, failed_logins, partial FROM days WHERE date=?");
    s.Bind(iso);
    // A day that is not stored gives false without touching failure_; a failed query gives false
    // through Fail.
    if (s.Step() != SQLITE_ROW) return s.code() == SQLITE_OK ? false : Fail(s.code());
    day.new_callers = s.Int(0);
    day.failed_logins = s.Int(1);
    day.partial = s.Int(2) != 0;
  }
  Statement callers(db_,
                    "SELECT name, calling_from, first_time, minutes, calls, doors, messages,"
                    " downloads, uploads, client, last_minute FROM callers WHERE date=?"
                    " ORDER BY record");
  callers.Bind(iso);
  while (callers.Step() == SQLITE_ROW) {
    CallerRecord r;
    // Put stored the fields without their blank fill, so FixedText is given the width of each: 24,
    // 24 and 5.
    r.caller_name = FixedText(AnsiFromUtf8(callers.Text(0)), 24);
    r.calling_from = FixedText(AnsiFromUtf8(callers.Text(1)), 24);
    r.first_time = FixedText(AnsiFromUtf8(callers.Text(2)), 5);
    // The order must follow the SELECT: minutes is column 3 and client, the seventh, column 9,
    // which leaves column 10 for last_minute.
    int16_t* counts[] = {&r.minutes,   &r.calls,   &r.doors,      &r.messages,
                         &r.downloads, &r.uploads, &r.client_flag};
    for (int c = 0; c < 7; ++c) *counts[c] = static_cast<int16_t>(callers.Int(3 + c));
    day.callers.push_back(r);
    // One entry for each caller, so both lists keep the same index.
    day.last_minute.push_back(callers.IsNull(10) ? -1 : callers.Int(10));
  }
  Statement doors(db_, "SELECT name, played FROM doors WHERE date=? ORDER BY record");
  doors.Bind(iso);
  while (doors.Step() == SQLITE_ROW) {
    DoorRecord r;
    r.door_name = FixedText(AnsiFromUtf8(doors.Text(0)), 24);
    r.times_played = static_cast<int16_t>(doors.Int(1));
    day.doors.push_back(r);
  }
  Statement hours(db_, "SELECT hour, calls FROM hours WHERE date=?");
  hours.Bind(iso);
  while (hours.Step() == SQLITE_ROW) {
    // The hour is used as an index into 24 places, so a stored value outside 0 to 23 is passed
    // over. Hours without a row keep the 0 from Day{}.
    if (hours.Int(0) >= 0 && hours.Int(0) < 24) day.calls_by_hour[hours.Int(0)] = hours.Int(1);
  }
  Statement failed(db_, "SELECT name, times FROM failed_names WHERE date=? ORDER BY name");
  failed.Bind(iso);
  while (failed.Step() == SQLITE_ROW) {
    day.failed_names.emplace_back(AnsiFromUtf8(failed.Text(0)), failed.Int(1));
  }
  Statement logs(db_, "SELECT log, calls FROM log_calls WHERE date=? ORDER BY position");
  logs.Bind(iso);
  while (logs.Step() == SQLITE_ROW)
    day.calls_by_log.emplace_back(AnsiFromUtf8(logs.Text(0)), logs.Int(1));
  // The loops above end on an error just as they do on the last row, so the errors are looked for
  // here, once for all five.
  for (const Statement* s : {&callers, &doors, &hours, &failed, &logs}) {
    if (s->code() != SQLITE_OK) return Fail(s->code());
  }
  return true;
}

// BEGIN IMMEDIATE takes the write lock at once: the wait for another writer happens here and not
// at the first insert.
bool HistoryFile::Begin() {
  if (state_ != State::Usable || !writable_) {
    // A reason that Open left, such as why the file cannot be written, is kept.
    if (failure_.empty()) failure_ = "read only";
    return false;
  }
  const int code = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return Fail(code);
  in_transaction_ = true;
  return true;
}

// Stores the day whole in place of whatever was there for its date. After a false the transaction
// is still open and may hold part of the day, so the caller must roll back rather than commit.
bool HistoryFile::Put(const Day& day) {
  if (!in_transaction_) return false;
  const std::string iso = IsoText(day.date);
  for (const char* table : kDayTables) {
    // A table's name cannot be bound as a parameter, so it is joined into the text; it comes from
    // the fixed list above.
    Statement gone(db_, (std::string("DELETE FROM ") + table + " WHERE date=?").c_str());
    gone.Bind(iso);
    if (gone.Step() != SQLITE_DONE) return Fail(gone.code());
  }
  // The sums are counted from the records being stored, so the row in `days` agrees with the rows
  // in `callers`.
  const DaySums sums = SumsOf(day);
  Statement row(db_, "INSERT INTO days VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
  row.Bind(iso).Bind(MakeDateKey(day.date)).Bind(sums.calls).Bind(sums.callers);
  row.Bind(day.new_callers).Bind(sums.minutes).Bind(sums.doors).Bind(sums.messages);
  row.Bind(sums.downloads).Bind(sums.uploads).Bind(day.failed_logins).Bind(day.partial ? 1 : 0);
  if (row.Step() != SQLITE_DONE) return Fail(row.code());

  Statement hour(db_, "INSERT INTO hours VALUES (?,?,?)");
  for (int h = 0; h < 24; ++h) {
    // An hour without calls gets no row; Load gives it back as 0.
    if (day.calls_by_hour[h] == 0) continue;
    hour.Reset();
    hour.Bind(iso).Bind(h).Bind(day.calls_by_hour[h]);
    if (hour.Step() != SQLITE_DONE) return Fail(hour.code());
  }
  Statement caller(db_, "INSERT INTO callers VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
  for (size_t i = 0; i < day.callers.size(); ++i) {
    const CallerRecord& r = day.callers[i];
    caller.Reset();
    // Records are numbered from 1 in the order of the list, and Load sorts by that number.
    caller.Bind(iso).Bind(static_cast<int>(i + 1)).Bind(FieldText(r.caller_name));
    caller.Bind(FieldText(r.calling_from)).Bind(FieldText(r.first_time));
    for (const int16_t count :
         {r.minutes, r.calls, r.doors, r.messages, r.downloads, r.uploads, r.client_flag}) {
      caller.Bind(count);
    }
    // The list may be shorter than the callers. A missing or negative minute is stored as NULL,
    // which Load gives back as -1.
    const int last = i < day.last_minute.size() ? day.last_minute[i] : -1;
    if (last < 0) {
      caller.BindNull();
    } else {
      caller.Bind(last);
    }
    // The key NewCallers searches by. Both places must build it alike, or known callers would be
    // counted as new.
    caller.Bind(Utf8FromAnsi(Trim(r.caller_name))).Bind(IsFailedCheck(r) ? 1 : 0);
    if (caller.Step() != SQLITE_DONE) return Fail(caller.code());
  }
  Statement door(db_, "INSERT INTO doors VALUES (?,?,?,?)");
  for (size_t i = 0; i < day.doors.size(); ++i) {
    door.Reset();
    door.Bind(iso).Bind(static_cast<int>(i + 1)).Bind(FieldText(day.doors[i].door_name));
    door.Bind(day.doors[i].times_played);
    if (door.Step() != SQLITE_DONE) return Fail(door.code());
  }
  Statement failed(db_, "INSERT INTO failed_names VALUES (?,?,?)");
  for (const auto& [name, times] : day.failed_names) {
    failed.Reset();
    failed.Bind(iso).Bind(Utf8FromAnsi(name)).Bind(times);
    if (failed.Step() != SQLITE_DONE) return Fail(failed.code());
  }
  Statement log(db_, "INSERT INTO log_calls VALUES (?,?,?,?)");
  for (size_t i = 0; i < day.calls_by_log.size(); ++i) {
    log.Reset();
    // Positions count from 0 here, unlike the record numbers; Load uses them for the order alone.
    log.Bind(iso).Bind(static_cast<int>(i)).Bind(Utf8FromAnsi(day.calls_by_log[i].first));
    log.Bind(day.calls_by_log[i].second);
    if (log.Step() != SQLITE_DONE) return Fail(log.code());
  }
  return true;
}

// Asks for each record with calls whether the same key has called on an earlier date. With three
// such records, two of them found, the result is 1. Rows of the day itself do not count, so it
// gives the same answer before and after Put of that day.
std::optional<int> HistoryFile::NewCallers(const Day& day) {
  if (state_ != State::Usable) return std::nullopt;
  Statement earlier(db_,
                    "SELECT 1 FROM callers WHERE caller_key=? AND failed_check=? AND date<?"
                    " AND calls>0 LIMIT 1");
  const std::string iso = IsoText(day.date);
  int fresh = 0;
  for (const CallerRecord& r : day.callers) {
    if (r.calls <= 0) continue;
    earlier.Reset();
    earlier.Bind(Utf8FromAnsi(Trim(r.caller_name))).Bind(IsFailedCheck(r) ? 1 : 0).Bind(iso);
    const int step = earlier.Step();
    if (step != SQLITE_ROW && step != SQLITE_DONE) {
      Fail(earlier.code());
      return std::nullopt;
    }
    // SQLITE_DONE at the first step means that no earlier row was found.
    fresh += step == SQLITE_DONE ? 1 : 0;
  }
  return fresh;
}

// The day of the trim is the key, so a second trim on the same day replaces the first one's row.
bool HistoryFile::PutTrim(const host::Date& trimmed_on, const host::Date& cutoff_day,
                          std::string_view cutoff_key) {
  if (!in_transaction_) return false;
  Statement s(db_, "INSERT OR REPLACE INTO trims VALUES (?,?,?)");
  s.Bind(IsoText(trimmed_on)).Bind(IsoText(cutoff_day)).Bind(cutoff_key);
  // Fail runs when the step did not end in SQLITE_DONE, and its false becomes the result.
  return s.Step() == SQLITE_DONE || Fail(s.code());
}

// Putting the same day again leaves a single row.
bool HistoryFile::PutCutDay(const host::Date& date) {
  if (!in_transaction_) return false;
  Statement s(db_, "INSERT OR REPLACE INTO cut_days VALUES (?)");
  s.Bind(IsoText(date));
  return s.Step() == SQLITE_DONE || Fail(s.code());
}

std::optional<std::vector<host::Date>> HistoryFile::CutDays() {
  if (state_ != State::Usable) return std::nullopt;
  Statement s(db_, "SELECT date FROM cut_days ORDER BY date");
  std::vector<host::Date> dates;
  while (s.Step() == SQLITE_ROW) {
    if (const std::optional<host::Date> date = ParseIso(s.Text(0))) dates.push_back(*date);
  }
  if (s.code() != SQLITE_OK) {
    Fail(s.code());
    return std::nullopt;
  }
  return dates;
}

// The list replaces all readings stored before: a log that is not in it loses its reading, and an
// empty list clears the table. If a log stands in it twice, the later entry remains.
bool HistoryFile::PutReadings(const std::vector<LogReading>& readings) {
  if (!in_transaction_) return false;
  if (const int code = sqlite3_exec(db_, "DELETE FROM readings", nullptr, nullptr, nullptr);
      code != SQLITE_OK) {
    return Fail(code);
  }
  Statement s(db_, "INSERT OR REPLACE INTO readings VALUES (?,?,?,?,?,?,?)");
  for (const LogReading& r : readings) {
    s.Reset();
    s.Bind(Utf8FromAnsi(r.log)).Bind(r.identity).Bind64(r.start).Bind64(r.window_length);
    // Bound as 64 bits, so a checksum of 0x80000000 or more stays positive in the table.
    s.Bind64(r.window_crc);
    s.Bind64(r.mark).Bind(IsoText(r.resume_day));
    if (s.Step() != SQLITE_DONE) return Fail(s.code());
  }
  return true;
}

// A cut is known by its log and its mark_before; another with the same two replaces it, while
// other cuts of that log stay.
bool HistoryFile::PutTrimCut(const TrimCut& cut) {
  if (!in_transaction_) return false;
  Statement s(db_, "INSERT OR REPLACE INTO trim_cuts VALUES (?,?,?,?)");
  s.Bind(Utf8FromAnsi(cut.log)).Bind64(cut.mark_before).Bind64(cut.mark_after).Bind64(cut.bytes);
  return s.Step() == SQLITE_DONE || Fail(s.code());
}

std::optional<std::vector<LogReading>> HistoryFile::Readings() {
  if (state_ != State::Usable) return std::nullopt;
  Statement s(db_,
              "SELECT log, identity, start, window_length, window_crc, mark, resume_day"
              " FROM readings");
  std::vector<LogReading> readings;
  while (s.Step() == SQLITE_ROW) {
    const std::optional<host::Date> day = ParseIso(s.Text(6));
    // A reading without a readable resume day is left out, as if the log had none.
    if (!day) continue;
    readings.push_back({AnsiFromUtf8(s.Text(0)), s.Text(1), s.Int64(2), s.Int64(3),
                        static_cast<uint32_t>(s.Int64(4)), s.Int64(5), *day});
  }
  if (s.code() != SQLITE_OK) {
    Fail(s.code());
    return std::nullopt;
  }
  return readings;
}

// The query sets no order, so callers must not rely on one.
std::optional<std::vector<TrimCut>> HistoryFile::TrimCuts() {
  if (state_ != State::Usable) return std::nullopt;
  Statement s(db_, "SELECT log, mark_before, mark_after, bytes FROM trim_cuts");
  std::vector<TrimCut> cuts;
  while (s.Step() == SQLITE_ROW) {
    cuts.push_back({AnsiFromUtf8(s.Text(0)), s.Int64(1), s.Int64(2), s.Int64(3)});
  }
  if (s.code() != SQLITE_OK) {
    Fail(s.code());
    return std::nullopt;
  }
  return cuts;
}

std::optional<host::Date> HistoryFile::LatestCutoff() {
  if (state_ != State::Usable) return std::nullopt;
  // The greatest ISO text is the latest date. Over an empty table max() still gives one row,
  // holding NULL, hence the second test below.
  Statement s(db_, "SELECT max(cutoff_day) FROM trims");
  if (s.Step() != SQLITE_ROW || s.IsNull(0)) return std::nullopt;
  return ParseIso(s.Text(0));
}

// Ends the transaction in every case: where the commit fails it is rolled back, so a new attempt
// has to start again with Begin and the Put calls.
bool HistoryFile::Commit() {
  if (!in_transaction_) return false;
  // The commit is the history's one change of the disk that matters: a test ends the process
  // here, or has it fail as a full disk would.
  if (const host::IoError fault = host::AskFaultSeam(host::FileCall::Write);
      fault != host::IoError::None) {
    failure_ = "cannot write";
    Rollback();
    return false;
  }
  const int code = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) {
    // Recorded before the rollback, which would replace SQLite's message.
    Fail(code);
    Rollback();
    return false;
  }
  in_transaction_ = false;
  return true;
}

// The result of ROLLBACK is not looked at, since SQLite may already have ended the transaction
// itself after an error such as a full disk. Without a transaction this does nothing.
void HistoryFile::Rollback() {
  if (!in_transaction_) return;
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  in_transaction_ = false;
}

std::string StateText(const HistoryFile& history) {
  // Holds its own colon, so a state without a reason ends cleanly: a foreign file without the
  // table "hours" ends in ": no table hours".
  const std::string why = history.failure().empty() ? "" : ": " + history.failure();
  switch (history.state()) {
    case State::Usable:
      // A usable history that cannot be written tells why, from the reason Open kept.
      return history.writable() ? "usable" : "read only" + why;
    case State::Missing:
      return "missing";
    case State::CannotOpen:
      return "cannot be opened" + why;
    case State::Damaged:
      return "damaged" + why;
    case State::Foreign:
      // Setup's reason may be this very sentence, and is then not said twice.
      return "not a history of Nodevisitortally" +
             (history.failure() == "not a history of Nodevisitortally" ? "" : why);
    case State::Newer:
      return "of a later version" + why;
  }
  return why;
}

}  // namespace nv::history
