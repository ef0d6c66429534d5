#include "trends/trim_history.h"

#include <algorithm>

#include "core/failure_text.h"
#include "core/line_reader.h"
#include "core/today_key.h"
#include "core/work_files.h"
#include "history/history_file.h"
#include "trends/date_keys.h"
#include "trends/history_days.h"
#include "trends/resume_points.h"

namespace nv::trends {

namespace {

// Whether `key` occurs anywhere in the file: a log without it is not cut, and is passed over at
// the speed of a plain search rather than line by line.
bool Holds(host::File& file, std::string_view key) {
  std::string block(1 << 20, '\0');
  for (uint64_t at = 0;;) {
    size_t got = 0;
    if (host::ReadAt(file, at, block.data(), block.size(), got) != host::IoError::None) {
      return true;  // the line-by-line search meets the failure
    }
    if (std::string_view(block.data(), got).find(key) != std::string_view::npos) return true;
    if (got < block.size() || got < key.size()) return false;
    at += got - (key.size() - 1);  // a key across two blocks is found in the next
  }
}

// The days from `cutoff` on that lines before a log's cutoff line name (a log edited, or a node's
// clock set wrong): the trim cuts part of them.
struct ListedCut {
  std::vector<std::string> logs;  // the list's logs
  std::vector<host::Date> days;   // from the cutoff day on, named in a part the trim cuts
};

ListedCut CutDaysOf(const Settings& settings, const std::string& cutoff_key,
                    const host::Date& cutoff, const host::Date& today) {
  ListedCut listed;
  std::vector<host::Date>& cut = listed.days;
  std::vector<host::Date> found;
  host::File list_file;
  if (host::Open(LogDir(settings.log_path).LogList(), host::OpenMode::Read, list_file) !=
      host::IoError::None) {
    return listed;
  }
  LineReader list(list_file);
  std::string name;
  while (list.ReadField(name)) {
    if (IsWorkFileName(name)) continue;
    listed.logs.push_back(name);
    host::File log;
    if (host::Open(LogDir(settings.log_path).File(name), host::OpenMode::Read, log) !=
        host::IoError::None) {
      continue;
    }
    if (!cutoff_key.empty() && !Holds(log, cutoff_key)) continue;
    LineReader reader(log);
    std::string_view line;
    // Every line that names a day, the cutoff line among them, holds a "/". A log without a
    // cutoff line loses nothing.
    std::vector<host::Date> named;
    bool cutoff_line = false;
    while (reader.SkipToLineContaining("/", line)) {
      if (line.find(cutoff_key) != std::string_view::npos) {
        cutoff_line = true;
        break;
      }
      DaysInLine(line, today, found);
      for (const host::Date& date : found) {
        if (DayNumber(date) >= DayNumber(cutoff)) named.push_back(date);
      }
      if (reader.AtEnd()) break;
    }
    if (!cutoff_line) continue;
    for (const host::Date& date : named) {
      if (std::find(cut.begin(), cut.end(), date) == cut.end()) cut.push_back(date);
    }
  }
  return listed;
}

// Whether the history holds every day the trim cuts, as last read whole: each log goes on from
// a point after the cutoff day and after every day cut, so nothing needs reading again now.
bool HistoryHoldsTheCut(const Settings& settings, history::HistoryFile& history,
                        const ListedCut& listed, const host::Date& cutoff_day) {
  const std::optional<std::vector<history::LogReading>> readings = history.Readings();
  const std::optional<std::vector<history::TrimCut>> cuts = history.TrimCuts();
  if (!readings || !cuts || listed.logs.empty()) return false;
  const ReadingStart start = StartFrom(settings, *readings, *cuts);
  const auto before_start = [&](const host::Date& day) {
    return DayNumber(day) < start.whole_from;
  };
  return before_start(cutoff_day) &&
         std::all_of(listed.days.begin(), listed.days.end(), before_start) &&
         std::all_of(listed.logs.begin(), listed.logs.end(),
                     [&](const std::string& log) { return start.offsets.contains(log); });
}

}  // namespace

std::optional<HistoryFailure> StoreDaysBeforeTrim(const Settings& settings,
                                                  const std::string& program_dir,
                                                  const host::Date& today,
                                                  const std::string& cutoff_key) {
  const std::string path = history::HistoryPath(program_dir);
  history::HistoryFile history;
  if (history.Open(path, true) != history::State::Usable || !history.writable()) {
    return HistoryFailure{path, history::StateText(history)};
  }
  // Only the days read are stored; the history counts their new callers.
  HistoryDays days(nullptr, &history);
  // The cutoff day as the trim reads its key, whose two-digit year lies near today.
  const std::optional<host::Date> cutoff_day = ParseDate(cutoff_key, today);
  if (cutoff_day) {
    const ListedCut listed = CutDaysOf(settings, cutoff_key, *cutoff_day, today);
    days.StoreTrim(today, *cutoff_day, cutoff_key, listed.days);
    // The nightly trends run stored every day the trim cuts: only the trim itself is noted.
    if (HistoryHoldsTheCut(settings, history, listed, *cutoff_day)) {
      days.Begin(kNoDay);
      if (!days.Finish()) return HistoryFailure{path, "cannot be written: " + days.failure()};
      return std::nullopt;
    }
  }
  const DayScan scan = ScanGoingOn(settings, &history, today, days);
  // Without its list the trim reads no log, and tells that itself.
  if (!scan.list_found) return std::nullopt;
  if (!scan.problems.empty()) {
    return HistoryFailure{
        scan.problems.front().path,
        "cannot be read for the history: " + std::string(ReasonText(scan.problems.front().error))};
  }
  days.StoreReadings(NextReadings(settings, scan));
  if (!days.Finish()) return HistoryFailure{path, "cannot be written: " + days.failure()};
  return std::nullopt;
}

void NoteTrimCut(const std::string& program_dir, const std::string& name, uint64_t bytes,
                 const RewriteMark& before, const RewriteMark& after) {
  if (!before.known || !after.known) return;
  history::HistoryFile history;
  if (history.Open(history::HistoryPath(program_dir), true) != history::State::Usable ||
      !history.Begin()) {
    return;
  }
  if (history.PutTrimCut({name, before.value, after.value, bytes})) {
    history.Commit();
  } else {
    history.Rollback();
  }
}

}  // namespace nv::trends
