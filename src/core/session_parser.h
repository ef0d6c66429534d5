// The session parser: a small state machine over SessionOpen, driven line by line, that counts
// the sessions of one day into a tally. Every test on a line is a case-sensitive substring test
// or a cut of fixed columns, and the order of the tests decides what a line counts for (a line may
// be of several kinds at once); see SessionParser::Feed.
//
// One parser serves one reading of the day: it is fed each log from the log's first separator
// line on, one log after another in the order of the list. ParsedName, ParsedFrom and ParsedTime
// carry from one log to the next (a header line without a name keeps the time of the last one
// that had one, in whichever log); SignOnMinute and a failed login's skipping belong to one log.
//
// A parser may also note its steps in a SessionList instead of counting them (a log parsed on a
// thread of its own); the day's parser then counts each log's list in turn (Apply), and carries
// ParsedTime across the lists as it does across the logs it is fed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_failure.h"
#include "core/line_kinds.h"
#include "core/session_list.h"
#include "core/settings.h"
#include "core/tally.h"
#include "platform/host.h"

namespace nv {

inline constexpr std::string_view kSeparator = "----------------------------------------";

// 60 times the number in columns 1-2 plus the number in columns 4-5 (hh:mm).
int MinuteOfLine(std::string_view line);

// Whether the parser takes the line, of the kinds `kinds`, for a session's header: a line of
// the day that begins with its time.
bool IsHeaderLine(std::string_view line, unsigned kinds);

// What a companion of the daily tally learns beside the tally files: each call as it is counted,
// with the minute of its header line, and each failed password check acted on, with the name
// tried (empty when the line names none).
struct SessionEvents {
  virtual ~SessionEvents() = default;
  virtual void CallCounted(const TallyState& tally, int sign_on_minute) = 0;
  virtual void FailedLogin(std::string_view name) = 0;
};

class SessionParser {
 public:
  // Counts the sessions of the day `today_key` into `tally`, which it finds and adds records in,
  // in the files of settings' LogPath; a caller without a calling-from text gets DefaultFrom.
  // Both are used for as long as the parser lives. `whole_key`: the day's key counts only where
  // it stands whole (LineKinds). `events`, when given, hears of each call and failed login.
  SessionParser(const Settings& settings, std::string_view today_key, TallyState& tally,
                SessionEvents* events = nullptr, bool whole_key = false);
  // Notes the steps of the lines fed into `list`, for one log, as a parser that starts that log
  // would count them; the list itself never fails.
  SessionParser(const Settings& settings, std::string_view today_key, SessionList& list);

  // Counts a log's list, as if this parser had been fed the log.
  void Apply(const SessionList& list);

  // The next line of the current log; `last`: no line follows it.
  void Feed(std::string_view line, bool last);
  // The current log has ended: a session still open is counted.
  void EndLog();
  // What a line must contain to change anything: empty when every line counts. Lines that it
  // rules out may be left unfed: they change nothing that is stored.
  std::string_view Awaits() const;

  bool SessionOpen() const { return session_open_; }
  // The next lines of the log matter: a session is open, or a failed login's lines are skipped.
  bool Active() const { return session_open_ || skipping_attempt_; }

  // A tally file that could not be opened or read: the tally can no longer be trusted, and every
  // line fed after it, and the end of a log, are passed over. The run reports it and ends.
  const std::optional<FileFailure>& Failure() const { return failure_; }

  // CurrentLog: the log being read, open while its lines are fed (without its lock, as LogWatch
  // reads). The scan puts the log here and takes it back at its end; a parser fed lines kept from
  // an earlier reading has none.
  host::File& CurrentLog() { return current_log_; }

 private:
  void FeedLine(std::string_view line, bool last);
  bool FindOrAddCallerStep();
  void DoorStep();
  void CloseSession();
  void HeaderStep(std::string_view line, unsigned kinds);
  void DetailSteps(std::string_view line, unsigned kinds);
  void RecordFailedLogin(unsigned kinds);
  void SignOffStep(std::string_view line, unsigned kinds);

  const Settings& settings_;
  TallyState* const tally_ = nullptr;  // counted into at once, or
  SessionList* const list_ = nullptr;  // noted in
  SessionEvents* const events_ = nullptr;
  const std::string today_key_;
  const LineKinds kinds_of_;

  std::string current_line_;   // CurrentLine
  bool session_open_ = false;  // SessionOpen
  std::string parsed_name_;    // ParsedName
  std::string parsed_from_;    // ParsedFrom
  std::string parsed_time_;    // ParsedTime
  bool own_time_ = false;      // taken in this log, for a list, or carried in (counting at once)
  std::string parsed_door_;    // ParsedDoor
  host::File current_log_;     // CurrentLog
  // The current log's.
  int sign_on_minute_ = 0;         // SignOnMinute
  bool skipping_attempt_ = false;  // a failed login skips to the next separator line
  // Counted into the loaded record since it was found; it gets them when its session closes.
  SessionCounts counts_;
  std::vector<int> minutes_;

  std::optional<FileFailure> failure_;
};

}  // namespace nv
