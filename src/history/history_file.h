// NVHISTORY.DB, beside NVTALLY.INI: every day the trends reading and the trims have read whole,
// kept past the logs' trim, in an SQLite database a SysOp can query with sqlite3.
//
// Tables (text in UTF-8, dates YYYY-MM-DD):
//   days(date, day_key, calls, callers, new_callers, minutes, doors, messages, downloads,
//        uploads, failed_logins, partial)     one row per day, the figures of its JSON line
//                                             (partial: read after a trim had cut part of it)
//   hours(date, hour, calls)                  calls by the hour they began, hours with calls only
//   callers(date, record, name, calling_from, first_time, minutes, calls, doors, messages,
//           downloads, uploads, client, last_minute, caller_key, failed_check)   the day's
//           NVUSERS.DAT, record by record (caller_key: the name without outer blanks, and
//           failed_check, the record of a failed password check, tell one caller from another)
//   doors(date, record, name, played)         the day's NVGAMES.DAT
//   failed_names(date, name, times)           the names tried at failed password checks
//   log_calls(date, position, log, calls)     calls by node log, in the log list's order
//   trims(trimmed_on, cutoff_day, cutoff_key) each trim, with the first day it kept
//   cut_days(date)                            days from a cutoff day on that a trim cut lines of
//                                             (an edited log): the logs hold them no more whole
//   readings(log, identity, start, window_length, window_crc, mark, resume_day)   where the next
//                                             reading of each
//                                             log goes on from, and what vouches for it
//   trim_cuts(log, mark_before, mark_after, bytes)   the bytes each trim cut off a log's start
// PRAGMA application_id marks the file as this program's, PRAGMA user_version is the schema's
// version. The file is in WAL mode, so a reader never waits for a writer; every change is one
// transaction, on the disk when it commits.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/day.h"
#include "platform/host.h"

struct sqlite3;

namespace nv::history {

inline constexpr int kSchemaVersion = 1;

enum class State {
  Usable,
  Missing,     // no file, and it was opened only to read
  CannotOpen,  // could not be opened or made (permissions, a missing directory, a full disk)
  Damaged,     // not a database, or one that fails its integrity check
  Foreign,     // a database that is not a history of this program
  Newer,       // a history of a later version, whose schema this one does not know
};

// The history's file in `program_dir`, the directory of NVTALLY.INI.
std::string HistoryPath(const std::string& program_dir);

// Where the next reading of a log goes on from: the start of a separator line before every line
// of the days it may still find changed, with what shows the log is still the one read.
struct LogReading {
  std::string log;       // its name in the log list
  std::string identity;  // host::Identity
  uint64_t start = 0;
  uint64_t window_length = 0;  // the bytes from `start` on that vouch for it
  uint32_t window_crc = 0;     // their CRC-32
  uint64_t mark = 0;           // its rewrite mark
  host::Date resume_day;       // no day before it is read whole from there
};

// A trim that cut `bytes` off a log's start, changing its rewrite mark from `mark_before` to
// `mark_after`: a reading of the log may go on from as many bytes earlier.
struct TrimCut {
  std::string log;
  uint64_t mark_before = 0, mark_after = 0, bytes = 0;
};

class HistoryFile {
 public:
  HistoryFile() = default;
  ~HistoryFile();
  HistoryFile(const HistoryFile&) = delete;
  HistoryFile& operator=(const HistoryFile&) = delete;

  // Opens the history at `path`: to write, making it when it is missing; else only to read. A
  // history that cannot be written is opened to read where it can be, and says so.
  State Open(const std::string& path, bool to_write);
  State state() const { return state_; }
  bool writable() const { return writable_; }
  // SQLite's words for the last failure, for a message.
  const std::string& failure() const { return failure_; }

  // The days held, oldest first; nothing when the history could not be read.
  std::optional<std::vector<host::Date>> Dates();
  // The day's callers with no call on any earlier day the history holds.
  std::optional<int> NewCallers(const Day& day);
  // One day as stored; false when it is not there or could not be read.
  bool Load(const host::Date& date, Day& day);
  // The latest cutoff day of a trim: the logs may have lost part of any day before it.
  std::optional<host::Date> LatestCutoff();
  // The days a trim cut lines of after its cutoff day.
  std::optional<std::vector<host::Date>> CutDays();
  std::optional<std::vector<LogReading>> Readings();
  std::optional<std::vector<TrimCut>> TrimCuts();

  // One transaction: begun, the days put (each replacing its row), committed. A failure rolls it
  // back, and false tells it; failure() says why.
  bool Begin();
  bool Put(const Day& day);
  bool PutTrim(const host::Date& trimmed_on, const host::Date& cutoff_day,
               std::string_view cutoff_key);
  bool PutCutDay(const host::Date& date);
  bool PutReadings(const std::vector<LogReading>& readings);  // in place of those stored
  bool PutTrimCut(const TrimCut& cut);
  bool Commit();
  void Rollback();

 private:
  State Setup(bool to_write);
  bool Fail(int code);
  void Close();

  sqlite3* db_ = nullptr;
  State state_ = State::CannotOpen;
  bool writable_ = false;
  bool in_transaction_ = false;
  std::string failure_;
};

// The name of a state, as a message tells it ("damaged: file is not a database").
std::string StateText(const HistoryFile& history);

}  // namespace nv::history
