#include "core/session_parser.h"

#include "core/line_reader.h"
#include "core/text.h"
#include "core/work_files.h"

namespace nv {

int MinuteOfLine(std::string_view line) {
  return static_cast<int>(60 * NumericValue(Cut(line, 1, 2)) + NumericValue(Cut(line, 4, 2)));
}

bool IsHeaderLine(std::string_view line, unsigned kinds) {
  return (kinds & kTodayLine) && Cut(line, 1, 5) != "     ";
}

SessionParser::SessionParser(const Settings& settings, std::string_view today_key,
                             TallyState& tally, SessionEvents* events, bool whole_key)
    : settings_(settings),
      tally_(&tally),
      events_(events),
      today_key_(today_key),
      kinds_of_(today_key, whole_key),
      own_time_(true) {}

SessionParser::SessionParser(const Settings& settings, std::string_view today_key,
                             SessionList& list)
    : settings_(settings), list_(&list), today_key_(today_key), kinds_of_(today_key) {}

void SessionParser::Apply(const SessionList& list) {
  if (failure_ || !tally_) return;
  failure_ = list.ApplyTo(*tally_, settings_.log_path, parsed_time_);
}

// A tally file that cannot be read or written is different from a log that cannot: every count
// after it would be lost without a word, so any failure there ends the tally.
bool SessionParser::FindOrAddCallerStep() {
  counts_ = SessionCounts{};
  minutes_.clear();
  if (list_) {
    list_->Find(parsed_name_, parsed_from_, own_time_ ? &parsed_time_ : nullptr);
    return true;
  }
  failure_ = ApplyFind(*tally_, settings_.log_path, parsed_name_, parsed_from_, parsed_time_);
  return !failure_;
}

void SessionParser::DoorStep() {
  if (list_) {
    list_->Door(parsed_door_);
  } else if ((failure_ = ApplyDoor(*tally_, settings_.log_path, parsed_door_))) {
    return;
  }
  ++counts_.doors;
}

void SessionParser::CloseSession() {
  session_open_ = false;
  if (list_) {
    list_->Close(counts_, minutes_);
    return;
  }
  ApplyClose(*tally_, counts_, minutes_);
  if (events_) events_->CallCounted(*tally_, sign_on_minute_);
}

void SessionParser::HeaderStep(std::string_view line, unsigned kinds) {
  if (!IsHeaderLine(line, kinds)) return;
  sign_on_minute_ = MinuteOfLine(line);
  const size_t b = Column(line, "[");
  if (b > 8) {
    session_open_ = true;
    parsed_name_.assign(Cut(line, 7, b - 8));
    // Names behind "}" start in column 17; with "[" before column 18 there is no such name.
    if (Contains(line, "}") && b >= 18) parsed_name_.assign(Cut(line, 17, b - 18));
    if (parsed_name_.size() > 24) parsed_name_.resize(24);
    parsed_time_.assign(Cut(line, 1, 5));
    own_time_ = true;
  } else {
    parsed_name_.assign(1, ' ');
  }
  const long c = static_cast<long>(Column(line, "] -"));
  const long d = static_cast<long>(Column(line, " on "));
  const long e = static_cast<long>(Column(line, " on locally"));
  parsed_from_ = "   ";
  if (d - c > 5)
    parsed_from_.assign(Cut(line, static_cast<size_t>(c + 4), static_cast<size_t>(d - c - 4)));
  if (e > 0 && e - c > 5)
    parsed_from_.assign(Cut(line, static_cast<size_t>(c + 4), static_cast<size_t>(e - c - 4)));
  if (parsed_from_.size() > 24) parsed_from_.resize(24);
  if (parsed_from_ == "   ") parsed_from_ = Upper(settings_.default_from);
  FindOrAddCallerStep();
}

// Counts wait in counts_ until the session closes: what the loaded record holds in between is
// seen by nobody, and a record found anew drops them, as it drops the loaded record's.
void SessionParser::DetailSteps(std::string_view line, unsigned kinds) {
  if (kinds & kClientLine) counts_.client = true;
  if (kinds & kMessageLine) ++counts_.messages;
  if ((kinds & kFileLine) && (kinds & kDownloadedLine)) ++counts_.downloads;
  if ((kinds & kFileLine) && (kinds & kUploadedLine)) ++counts_.uploads;
  if ((kinds & kDoorLine) && session_open_) {
    parsed_door_.assign(Cut(line, 14, 24));
    DoorStep();
    if (failure_) return;
  }
  if ((kinds & kSeparatorLine) && session_open_) CloseSession();
}

void SessionParser::RecordFailedLogin(unsigned kinds) {
  if (!session_open_ || !(kinds & kFailedLoginLine)) return;
  CloseSession();
  const std::string_view line = current_line_;
  const size_t f = Column(line, "f");
  if (events_) events_->FailedLogin(f < 8 ? std::string_view() : Cut(line, 7, f - 8));
  if (f < 8) return;  // no name before an "f" in column 7 or earlier
  parsed_name_.assign(Cut(line, 7, f - 8));
  parsed_from_ = "User Verification Error";
  parsed_time_.assign(Cut(line, 1, 5));
  own_time_ = true;
  if (!FindOrAddCallerStep()) return;
  // The attempt's own lines up to the next separator are examined by no test.
  skipping_attempt_ = !(kinds & kSeparatorLine);
}

void SessionParser::SignOffStep(std::string_view line, unsigned kinds) {
  if (!(kinds & kSignOffLine) || !session_open_) return;
  const int m = MinuteOfLine(line);
  if (m == sign_on_minute_) {
    minutes_.push_back(1);
  } else if (m > sign_on_minute_) {
    minutes_.push_back(m - sign_on_minute_);
  } else if (Cut(line, 1, 2) == "00") {
    minutes_.push_back(m + 1440 - sign_on_minute_);  // past midnight
  }
}

// Each line meets the failed-login and sign-off tests as it is read and then, as the line of the
// next cycle, the header, detail, door and separator tests; the last line meets only the first
// two.
void SessionParser::Feed(std::string_view line, bool last) {
  FeedLine(line, last);
  // A damaged log's line can run to hundreds of kilobytes, and a reading may hold a parser for
  // every day still open: none keeps such a line's room once it is read.
  constexpr size_t kKeptRoom = 4096;
  if (current_line_.capacity() > kKeptRoom) std::string().swap(current_line_);
}

void SessionParser::FeedLine(std::string_view line, bool last) {
  if (failure_) return;
  if (skipping_attempt_) {
    if (FindBytes(line, kSeparator) == std::string_view::npos) return;
    skipping_attempt_ = false;
  }
  current_line_.assign(line);
  const unsigned kinds = kinds_of_.Of(line);
  RecordFailedLogin(kinds);
  if (failure_ || skipping_attempt_) return;
  SignOffStep(current_line_, kinds);
  if (last) return;
  HeaderStep(current_line_, kinds);
  if (failure_) return;
  DetailSteps(current_line_, kinds);
}

void SessionParser::EndLog() {
  if (failure_) return;
  skipping_attempt_ = false;
  if (session_open_) CloseSession();
  sign_on_minute_ = 0;  // unset until the next log's first header line
}

std::string_view SessionParser::Awaits() const {
  if (skipping_attempt_) return kSeparator;
  // With no session open, no line before the next header changes anything that is ever
  // stored: the session tests need an open session, and counts go into a record that the next
  // header replaces unwritten.
  if (!session_open_) return today_key_;
  return {};
}

}  // namespace nv
