#include "trends/trim_history.h"

#include <algorithm>
#include <thread>

#include "core/failure_text.h"
#include "core/line_reader.h"
#include "core/log_access.h"
#include "core/today_key.h"
#include "core/work_files.h"
#include "history/history_file.h"
#include "trends/date_keys.h"
#include "trends/history_days.h"
#include "trends/resume_points.h"

namespace nv::trends {

namespace {

// Where the line that first holds `key` begins (the trim's cutoff line), found at the speed of a
// plain search; nothing when no line holds it, and the log is not cut.
std::optional<uint64_t> CutoffLineAt(host::File& file, std::string_view key) {
  std::string block(1 << 20, '\0');
  uint64_t at = 0;
  for (;;) {
    size_t got = 0;
    if (host::ReadAt(file, at, block.data(), block.size(), got) != host::IoError::None) {
      return std::nullopt;
    }
    const size_t hit = std::string_view(block.data(), got).find(key);
    if (hit != std::string_view::npos) {
      const size_t lf = std::string_view(block.data(), hit).rfind('\n');
      if (lf != std::string_view::npos || at == 0) {
        return at + (lf == std::string_view::npos ? 0 : lf + 1);
      }
      // The line began in an earlier block: one step back at a time.
      for (uint64_t back = at; back > 0;) {
        const uint64_t from = back > block.size() ? back - block.size() : 0;
        if (host::ReadAt(file, from, block.data(), back - from, got) != host::IoError::None) {
          return std::nullopt;
        }
        const size_t found = std::string_view(block.data(), got).rfind('\n');
        if (found != std::string_view::npos) return from + found + 1;
        back = from;
      }
      return 0;
    }
    if (got < block.size() || got < key.size()) return std::nullopt;
    at += got - (key.size() - 1);  // a key across two blocks is found in the next
  }
}

// The days from `cutoff` on named in the lines that begin in [from, to) of the log, each read
// whole.
void NamedFrom(host::File& file, uint64_t from, uint64_t to, const host::Date& cutoff,
               const host::Date& today, std::vector<host::Date>& named) {
  // From one byte early, so that a line beginning at `from` is not taken for the rest of one.
  LineReader reader(file, from > 0 ? from - 1 : 0, ReadBound{to, {}});
  std::string_view line;
  if (from > 0 && !reader.ReadLine(line)) return;
  std::vector<host::Date> found;
  while (reader.SkipToLineContaining("/", line) && reader.LineStart() < to) {
    DaysInLine(line, today, found);
    for (const host::Date& date : found) {
      if (DayNumber(date) >= DayNumber(cutoff)) named.push_back(date);
    }
    if (reader.AtEnd()) break;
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
    const std::optional<uint64_t> cut_to = CutoffLineAt(log, cutoff_key);
    if (!cut_to) continue;
    // Every line that names a day holds a "/"; a large part is searched in parts at once, as the
    // trim searches for its cutoff line.
    const uint64_t parts = std::clamp<uint64_t>(*cut_to / (4 << 20), 1, 4);
    std::vector<std::vector<host::Date>> named_in(parts);
    {
      std::vector<std::jthread> searches;
      for (uint64_t i = 0; i < parts; ++i) {
        searches.emplace_back([&, i] {
          NamedFrom(log, *cut_to * i / parts, *cut_to * (i + 1) / parts, cutoff, today,
                    named_in[i]);
        });
      }
    }
    std::vector<host::Date> named;
    for (const std::vector<host::Date>& part : named_in) {
      named.insert(named.end(), part.begin(), part.end());
    }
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
    // A log held back by a rewrite has no failure of its own: what holds it back is the reason.
    const FileFailure& problem = scan.problems.front();
    return HistoryFailure{problem.path, "cannot be read for the history: " +
                                            (problem.hold.state == JournalState::None
                                                 ? std::string(ReasonText(problem.error))
                                                 : HoldReason(problem.hold))};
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
