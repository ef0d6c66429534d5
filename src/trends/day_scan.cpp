#include "trends/day_scan.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <map>
#include <optional>
#include <set>

#include "core/line_reader.h"
#include "core/log_access.h"
#include "core/log_watch.h"
#include "core/today_key.h"
#include "core/work_files.h"
#include "trends/date_keys.h"
#include "trends/newest_day.h"

namespace nv::trends {

DayTally::DayTally(const Settings& settings, const host::Date& day)
    : date(day), parser(settings, MakeDateKey(day), tally, this, true) {
  KeepTallyInMemory(tally);
}

void DayTally::CallCounted(const TallyState& tally, int sign_on_minute) {
  if (sign_on_minute >= 0 && sign_on_minute < 1440) ++calls_by_hour[sign_on_minute / 60];
  if (calls_by_log.size() <= log_index) calls_by_log.resize(log_index + 1);
  ++calls_by_log[log_index];
  if (tally.caller_index < 1) return;  // the caller file was full
  const auto at = static_cast<size_t>(tally.caller_index - 1);
  if (last_minute.size() <= at) last_minute.resize(at + 1, -1);
  last_minute[at] = std::max(last_minute[at], sign_on_minute);
}

void DayTally::FailedLogin(std::string_view name) {
  ++failed_logins;
  if (!name.empty()) ++failed_names[std::string(name)];
}

namespace {

constexpr long long kBeforeAll = LLONG_MIN;  // the round that only finds each log's first day
constexpr long long kAll = LLONG_MAX;        // the one round of a reading one log after another

// A line read ahead of the day it belongs to, kept until that day's turn; its keys up to
// `done_through` were dealt with when it was read.
struct HeldLine {
  std::string text;
  bool last = false;
  long long done_through = kBeforeAll;
};

// One log, read from its first separator line on.
struct LogCursor {
  size_t index = 0;
  host::File file;
  std::unique_ptr<LogWatch> watch;  // the reader's bound: no lock is held while the log is read
  std::optional<LineReader> reader;
  uint64_t size = 0;
  std::deque<HeldLine> held;
  long long next_day = kNoDay;    // the oldest day a held line names
  std::vector<DayTally*> active;  // open sessions and skipped attempts, of this log
  bool ended = false;
  // The log begins inside a session whose header is gone (a trim cut at a line of that session
  // that held the cutoff day's key): the day of that session is unknown, but none later than
  // the first day the log names after its first separator.
  bool headless = false;
  long long first_key = kNoDay;
  LogSeen seen;
};

struct OutOfOrder {};

// The few days a line names after a later day was handed over (a caller named "VIA 3/17/26", an
// edited log): found by a reading that goes on past them, then tallied by a plain reading of
// theirs alone, and handed over in their place by the side-by-side reading, which passes them
// by. Memory holds those days only, never every day.
struct LateDays {
  std::set<long long> days;
  std::map<long long, std::unique_ptr<DayTally>> tallies;  // their plain readings
};

enum class Pass {
  First,     // every day; a late day found is noted, and the reading goes on past it
  Final,     // every day but the late ones, whose own readings are handed over in their place
  LateOnly,  // the late days alone, each log whole in turn
};

// A sink for a reading whose days go nowhere.
struct NoSink : DaySink {
  void Begin(long long) override {}
  void Day(const DayTally&) override {}
};

struct Reading {
  const Settings& settings;
  const host::Date& around;
  DayScan& scan;
  const std::function<void()>& tick;
  std::map<long long, std::unique_ptr<DayTally>> days;  // by DayNumber, not yet handed over
  const std::set<long long>& cut;    // days some log holds without their beginning
  long long whole_from = LLONG_MIN;  // no earlier day is whole: the reading began after it
  Pass pass = Pass::First;
  LateDays* late = nullptr;
  std::vector<long long> named;  // every day the last line named, for the log's LogSeen
  std::vector<host::Date> found;
  std::vector<long long> keys;
  unsigned long long line_no = 0;
  long long newest = kNoDay;

  DayTally& DayOf(long long number) {
    std::unique_ptr<DayTally>& slot = days[number];
    if (!slot) {
      slot = std::make_unique<DayTally>(
          settings, *AddDays(host::Date{1970, 1, 1}, number - DayNumber({1970, 1, 1})));
      slot->whole = !cut.contains(number) && number >= whole_from;
      slot->log_names = &scan.logs;
      newest = std::max(newest, number);
    }
    return *slot;
  }

  void Feed(DayTally& day, const LogCursor& log, std::string_view line, bool last) {
    day.fed_line = line_no;
    day.log_index = log.index;
    day.parser.Feed(line, last);
  }

  void Hold(LogCursor& log, std::string_view line, bool last, long long round) {
    log.held.push_back({std::string(line), last, round});
    for (const long long key : keys) {
      if (key > round && (log.next_day == kNoDay || key < log.next_day)) log.next_day = key;
    }
  }

  // One line in the turn of day `round`: fed to the open sessions of the log and, as a header, to
  // the days whose key it holds. Only the first log feeds later days at once (it comes first
  // for every day); the others hold the line for those days' turn. False: the log waits here.
  bool Line(LogCursor& log, std::string_view line, bool last, long long done_through,
            long long round) {
    ++line_no;
    keys.clear();
    named.clear();
    if (line.size() >= 6 && line.substr(0, 5) != "     ") {
      DaysInLine(line, around, found);
      for (const host::Date& date : found) {
        const long long key = DayNumber(date);
        if (key <= done_through) continue;
        named.push_back(key);
        if (pass != Pass::First && late->days.contains(key) != (pass == Pass::LateOnly)) {
          continue;  // the other pass counts it
        }
        if (key < round && round != kAll) {  // a day already handed over
          if (pass != Pass::First) throw OutOfOrder{};
          late->days.insert(key);
          continue;
        }
        keys.push_back(key);
      }
    }
    const auto open_now = [&] {
      return std::any_of(log.active.begin(), log.active.end(),
                         [&](const DayTally* day) { return DayNumber(day->date) <= round; });
    };
    const bool later =
        std::any_of(keys.begin(), keys.end(), [&](long long k) { return k > round; });
    const bool holding = !log.held.empty();
    if (later && !open_now() &&
        std::all_of(keys.begin(), keys.end(), [&](long long k) { return k > round; })) {
      Hold(log, line, last, round);
      return false;
    }
    if (log.first_key == kNoDay && !keys.empty()) {
      log.first_key = *std::min_element(keys.begin(), keys.end());
    }
    for (DayTally* day : log.active) Feed(*day, log, line, last);
    const bool feeds_later = log.index == 0 || round == kAll;
    for (const long long key : keys) {
      if (key > round && !feeds_later) continue;
      DayTally& day = DayOf(key);
      if (day.fed_line == line_no) continue;
      Feed(day, log, line, last);
      if (day.parser.Active()) log.active.push_back(&day);
    }
    std::erase_if(log.active, [](const DayTally* day) { return !day->parser.Active(); });
    if ((later && !feeds_later) || holding) Hold(log, line, last, round);
    return !(!log.held.empty() && !open_now());
  }

  // Reads `log` in the turn of day `round`, until the log's lines of later days begin.
  void Advance(LogCursor& log, long long round) {
    if (log.ended) return;
    std::deque<HeldLine> replay = std::move(log.held);
    log.held.clear();
    log.next_day = kNoDay;
    while (!replay.empty()) {
      const HeldLine line = std::move(replay.front());
      replay.pop_front();
      if (!Line(log, line.text, line.last, line.done_through, round)) {
        for (HeldLine& rest : replay) log.held.push_back(std::move(rest));
        return;
      }
    }
    LineReader& reader = *log.reader;
    while (!reader.AtEnd()) {
      std::string_view line;
      // With no session open, only a line holding some day's key can matter, and every key
      // holds a "/".
      const bool got = log.active.empty() && log.held.empty()
                           ? reader.SkipToLineContaining("/", line)
                           : reader.ReadLine(line);
      if (!got) break;
      const bool goes_on = Line(log, line, reader.AtEnd(), kBeforeAll, round);
      if (!named.empty()) {
        for (const long long key : named) log.seen.first_line.try_emplace(key, reader.LineStart());
        log.seen.last_day = *std::max_element(named.begin(), named.end());
        log.seen.last_header_at = reader.LineStart();
      }
      if (!goes_on) return;
      if ((line_no & 0xFFFF) == 0) tick();
    }
    if (reader.error() != host::IoError::None) {
      scan.problems.push_back(
          {host::JoinPath(settings.log_path, scan.logs[log.index]), reader.error(), {}});
    }
    for (DayTally* day : log.active) day->parser.EndLog();
    log.active.clear();
    if (log.held.empty()) End(log);
  }

  void End(LogCursor& log) {
    log.ended = true;
    log.reader.reset();
    log.watch.reset();
    host::Close(log.file);
  }

  void HandOver(DaySink& sink, long long through, const std::vector<LogCursor>& logs) {
    long long cut_through = kNoDay;
    for (const LogCursor& log : logs) {
      if (log.headless) cut_through = std::max(cut_through, log.first_key);
    }
    // The late days' own readings come in their place, in date order with the rest.
    std::map<long long, std::unique_ptr<DayTally>>* const late_tallies =
        pass == Pass::Final ? &late->tallies : nullptr;
    for (;;) {
      std::map<long long, std::unique_ptr<DayTally>>* from = &days;
      if (late_tallies && !late_tallies->empty() &&
          (days.empty() || late_tallies->begin()->first < days.begin()->first)) {
        from = late_tallies;
      }
      if (from->empty() || from->begin()->first > through) break;
      DayTally& day = *from->begin()->second;
      if (from->begin()->first <= cut_through) day.whole = false;
      sink.Day(day);
      from->erase(from->begin());
    }
  }
};

// Notes in `cut` the days of a line before a log's first separator that no earlier day comes
// before there: the log lost their beginning (the separator a trim cuts), so the reading of the
// log, which begins at its first separator, holds them only in part.
void NoteCutDays(std::string_view line, const host::Date& around, long long& earliest,
                 std::set<long long>& cut, std::vector<host::Date>& found) {
  if (line.size() < 6 || line.substr(0, 5) == "     ") return;
  DaysInLine(line, around, found);
  const long long before = earliest;
  for (const host::Date& date : found) {
    const long long key = DayNumber(date);
    if (before == kNoDay || key <= before) cut.insert(key);
    earliest = earliest == kNoDay ? key : std::min(earliest, key);
  }
}

// The logs opened and put at their first separator line from where their reading begins; those
// that cannot be read are noted.
std::vector<LogCursor> OpenLogs(const Settings& settings, const LogWaits& waits,
                                const host::Date& around, const ReadingStart& start, DayScan& scan,
                                std::set<long long>& cut) {
  std::vector<LogCursor> logs;
  logs.reserve(scan.logs.size());  // each reader holds on to its cursor's file
  for (size_t i = 0; i < scan.logs.size(); ++i) {
    const std::string path = host::JoinPath(settings.log_path, scan.logs[i]);
    LogCursor log;
    log.index = i;
    const LogOpening opening = OpenLogToRead(settings.log_path, path, log.file, waits);
    if (!opening.Readable()) {
      const host::IoError err = opening.error;
      if (opening.hold.state == JournalState::None && err == host::IoError::FileNotFound &&
          !host::Exists(path)) {
        scan.skipped.push_back(scan.logs[i]);
      } else {
        scan.problems.push_back({path, err, opening.hold});
      }
      continue;
    }
    log.size = opening.size;
    logs.push_back(std::move(log));
    LogCursor& placed = logs.back();
    placed.watch = std::make_unique<LogWatch>(settings.log_path, path, placed.file, placed.size);
    const auto resumed = start.offsets.find(scan.logs[i]);
    uint64_t from = resumed == start.offsets.end() ? 0 : resumed->second;
    if (from >= placed.size) from = 0;
    placed.seen.read = true;
    placed.seen.end = placed.size;
    placed.reader.emplace(placed.file, from, placed.watch->Bound());
    std::string_view line;
    // Lines before the first separator are never tallied.
    long long earliest = kNoDay;
    std::vector<host::Date> found;
    bool at_separator = false;
    bool first = true;
    while (placed.reader->ReadLine(line)) {
      if (line.find(kSeparator) != std::string_view::npos) {
        at_separator = true;
        break;
      }
      NoteCutDays(line, around, earliest, cut, found);
      if (first) placed.headless = earliest == kNoDay;
      first = false;
      if (placed.reader->AtEnd()) break;
    }
    if (at_separator) {
      placed.held.push_back({std::string(line), placed.reader->AtEnd(), kBeforeAll});
    } else {
      if (placed.reader->error() != host::IoError::None) {
        scan.problems.push_back({path, placed.reader->error(), {}});
      }
      placed.ended = true;
    }
  }
  return logs;
}

// One reading of every log; false when a log went back in time, when the reading must start
// over one log after another.
enum class Outcome { Done, OutOfOrder, NewestMissed };

// One reading of every log. In the side-by-side reading `newest`, when known, is the newest day
// in place of a guess from the logs' ends; it is the newest day found when the guess missed it.
Outcome ReadLogs(const Settings& settings, const LogWaits& waits, const host::Date& around,
                 const ReadingStart& start, bool side_by_side, Pass pass, LateDays* late,
                 long long& newest, DayScan& scan, DaySink& sink, const Progress& progress) {
  scan.skipped.clear();
  scan.problems.clear();
  std::set<long long> cut;
  std::vector<LogCursor> logs = OpenLogs(settings, waits, around, start, scan, cut);
  // What each log showed, kept however the reading ends.
  struct KeepSeen {
    DayScan& scan;
    std::vector<LogCursor>& logs;
    ~KeepSeen() {
      scan.seen.assign(scan.logs.size(), {});
      for (LogCursor& log : logs) scan.seen[log.index] = std::move(log.seen);
    }
  } keep_seen{scan, logs};
  uint64_t total = 0;
  for (const LogCursor& log : logs) total += log.size;
  size_t reading_now = 0;
  const std::function<void()> tick = [&] {
    if (!progress || logs.empty()) return;
    uint64_t done = 0;
    for (const LogCursor& log : logs)
      done += log.ended || !log.reader ? log.size : log.reader->Position();
    // Between rounds every log has had its turn: the last one is named.
    const LogCursor& log = logs[std::min(reading_now, logs.size() - 1)];
    progress(scan.logs[log.index], log.index, scan.logs.size(),
             total ? static_cast<double>(done) / static_cast<double>(total) : 1);
  };
  Reading reading{settings, around, scan, tick, {}, cut, start.whole_from,
                  pass,     late,   {},   {},   {}, 0,   kNoDay};
  if (!side_by_side) {
    for (reading_now = 0; reading_now < logs.size(); ++reading_now) {
      reading.Advance(logs[reading_now], kAll);
    }
    if (pass == Pass::LateOnly) {
      NoSink none;
      reading.HandOver(none, LLONG_MIN, logs);  // marks nothing; the days are kept whole below
      long long cut_through = kNoDay;
      for (const LogCursor& log : logs) {
        if (log.headless) cut_through = std::max(cut_through, log.first_key);
      }
      for (auto& [number, day] : reading.days) {
        if (number <= cut_through) day->whole = false;
      }
      late->tallies = std::move(reading.days);
      return Outcome::Done;
    }
    sink.Begin(reading.newest);
    reading.HandOver(sink, kAll, logs);
    return Outcome::Done;
  }
  long long guess = newest;
  if (guess == kNoDay) {
    for (LogCursor& log : logs) {
      guess = std::max(guess, NewestNearEnd(log.file, log.size, around));
    }
  }
  sink.Begin(guess);
  try {
    for (long long round = kBeforeAll;;) {
      for (reading_now = 0; reading_now < logs.size(); ++reading_now) {
        reading.Advance(logs[reading_now], round);
      }
      if (round != kBeforeAll) reading.HandOver(sink, round, logs);
      tick();
      round = reading.days.empty() ? kNoDay : reading.days.begin()->first;
      for (const LogCursor& log : logs) {
        if (log.next_day != kNoDay && (round == kNoDay || log.next_day < round)) {
          round = log.next_day;
        }
      }
      if (round == kNoDay) break;
    }
  } catch (const OutOfOrder&) {
    return Outcome::OutOfOrder;
  }
  if (pass == Pass::Final) {
    for (const auto& [number, day] : late->tallies) {
      reading.newest = std::max(reading.newest, number);
    }
  }
  // A guess that missed the newest day gave the wrong period.
  newest = reading.newest;
  if (reading.newest != guess) return Outcome::NewestMissed;
  return late->days.empty() || pass == Pass::Final ? Outcome::Done : Outcome::OutOfOrder;
}

// A log seen rewritten while it was read starts the reading over, the way it was being made;
// after the last reading that saw one, the log is named among the problems.
Outcome ReadLogsAgainAfterRewrites(const Settings& settings, const LogWaits& waits,
                                   const host::Date& around, const ReadingStart& start,
                                   bool side_by_side, Pass pass, LateDays* late, long long& newest,
                                   DayScan& scan, DaySink& sink, const Progress& progress) {
  for (int reading = 1;; ++reading) {
    try {
      return ReadLogs(settings, waits, around, start, side_by_side, pass, late, newest, scan, sink,
                      progress);
    } catch (const LogRewritten& seen) {
      if (reading == kLogReadings) {
        scan.problems.push_back({seen.path, {}, kRewrittenWhileRead});
        return Outcome::Done;
      }
    }
  }
}

}  // namespace

DayScan ScanAllDays(const Settings& settings, const host::Date& around, DaySink& sink,
                    const Progress& progress, const LogWaits& waits, const ReadingStart& start) {
  DayScan scan;
  host::File list_file;
  if (host::Open(LogDir(settings.log_path).LogList(), host::OpenMode::Read, list_file) !=
      host::IoError::None) {
    return scan;
  }
  scan.list_found = true;
  LineReader list(list_file);
  std::string name;
  while (list.ReadField(name)) {
    if (!IsWorkFileName(name)) scan.logs.push_back(name);
  }
  const auto read = [&](bool side_by_side, Pass pass, LateDays* late, long long& newest) {
    return ReadLogsAgainAfterRewrites(settings, waits, around, start, side_by_side, pass, late,
                                      newest, scan, sink, progress);
  };
  // Days that come back out of order are noted by the first reading, which goes on past them;
  // they are then read alone, and a last reading hands each over in its place.
  LateDays late;
  long long newest = kNoDay;
  Outcome outcome = read(true, Pass::First, &late, newest);
  if (outcome == Outcome::NewestMissed) outcome = read(true, Pass::First, &late, newest);
  if (outcome == Outcome::Done) return scan;
  long long unused = kNoDay;
  read(false, Pass::LateOnly, &late, unused);
  outcome = read(true, Pass::Final, &late, newest);
  if (outcome == Outcome::NewestMissed) outcome = read(true, Pass::Final, &late, newest);
  if (outcome == Outcome::Done) return scan;
  // The logs changed under the readings: every day held to the end.
  scan.side_by_side = false;
  LateDays none;
  read(false, Pass::First, &none, unused);
  return scan;
}

}  // namespace nv::trends
