#include "trends/day_scan.h"

#include <algorithm>

#include "core/line_reader.h"
#include "core/log_access.h"
#include "core/today_key.h"
#include "core/work_files.h"
#include "trends/date_keys.h"

namespace nv::trends {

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

const char* ProblemText(host::IoError kind) {
  if (const char* text = FatalFailureText(kind); text && kind != host::IoError::PastEnd) {
    return text;
  }
  return "Read Error...";
}

// One reading of one log, after its first separator line.
struct LogReading {
  const Settings& settings;
  const host::Date& around;
  DayScan& scan;
  size_t log_index;
  std::vector<DayTally*> active;  // open sessions and skipped attempts, of this log
  std::vector<host::Date> found;
  unsigned long long line_no = 0;

  DayTally& DayOf(const host::Date& date) {
    std::unique_ptr<DayTally>& slot = scan.days[DayNumber(date)];
    if (!slot) {
      slot = std::make_unique<DayTally>();
      slot->date = date;
      slot->program.settings = settings;
      slot->program.today = date;
      slot->program.today_key = MakeDateKey(date);
      slot->program.parser.events = slot.get();
      KeepTallyInMemory(slot->program.tally);
    }
    return *slot;
  }

  void Feed(DayTally& day, std::string_view line, bool last) {
    day.fed_line = line_no;
    day.log_index = log_index;
    day.parser.Feed(line, last);
  }

  // A parser whose session is closed wants only header lines of its own day; the others want
  // every line until their session closes.
  void Line(std::string_view line, bool last) {
    ++line_no;
    for (DayTally* day : active) Feed(*day, line, last);
    std::erase_if(active, [](const DayTally* day) { return !day->Active(); });
    if (line.size() < 6 || line.substr(0, 5) == "     ") return;
    DaysInLine(line, around, found);
    for (const host::Date& date : found) {
      DayTally& day = DayOf(date);
      if (day.fed_line == line_no) continue;
      Feed(day, line, last);
      if (day.Active()) active.push_back(&day);
    }
  }

  // Until the end; false with the failure when reading failed.
  host::IoError Run(LineReader& reader, std::string_view first_separator,
                    const std::function<void()>& tick) {
    std::string_view line = first_separator;
    bool last = reader.AtEnd();
    Line(line, last);
    while (!last) {
      // With no session open anywhere, only a line holding some day's key can matter, and
      // every key holds a "/".
      const bool got =
          active.empty() ? reader.SkipToLineContaining("/", line) : reader.ReadLine(line);
      if (reader.error() != host::IoError::None) return reader.error();
      if (!got) break;
      last = reader.AtEnd();
      Line(line, last);
      if ((line_no & 0xFFFF) == 0) tick();
    }
    for (DayTally* day : active) day->parser.End();
    return host::IoError::None;
  }
};

}  // namespace

DayScan ScanAllDays(const Settings& settings, const host::Date& around, const Progress& progress) {
  DayScan scan;
  host::File list_file;
  if (host::Open(host::JoinPath(settings.log_path, kLogListName), host::OpenMode::Read,
                 list_file) != host::IoError::None) {
    return scan;
  }
  scan.list_found = true;
  LineReader list(list_file);
  std::string name;
  while (list.ReadField(name)) {
    if (!IsWorkFileName(name)) scan.logs.push_back(name);
  }
  for (size_t i = 0; i < scan.logs.size(); ++i) {
    const std::string& log = scan.logs[i];
    host::File file;
    const std::string path = host::JoinPath(settings.log_path, log);
    if (const LogOpening opening = OpenLogToRead(settings.log_path, path, file);
        !opening.Readable()) {
      const host::IoError err = opening.error;
      if (opening.hold.state != JournalState::None) {
        scan.problems.push_back({log, HoldReason(opening.hold)});
      } else if (err == host::IoError::FileNotFound && !host::Exists(path)) {
        scan.skipped.push_back(log);
      } else {
        scan.problems.push_back({log, ProblemText(err)});
      }
      continue;
    }
    uint64_t size = 0;
    host::Size(file, size);
    LineReader reader(file);
    const auto tick = [&] {
      if (progress) {
        progress(log, i, scan.logs.size(),
                 size ? static_cast<double>(reader.Position()) / static_cast<double>(size) : 1);
      }
    };
    tick();
    std::string_view line;
    // Lines before the first separator are never tallied.
    if (reader.SkipToLineContaining(kSeparator, line)) {
      LogReading reading{settings, around, scan, i, {}, {}, 0};
      if (const host::IoError err = reading.Run(reader, line, tick); err != host::IoError::None) {
        scan.problems.push_back({log, ProblemText(err)});
      }
    } else if (reader.error() != host::IoError::None) {
      scan.problems.push_back({log, ProblemText(reader.error())});
    }
    host::UnlockWhole(file);
  }
  return scan;
}

}  // namespace nv::trends
