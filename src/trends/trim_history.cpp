#include "trends/trim_history.h"

#include <algorithm>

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

// The days from `cutoff` on that lines before a log's cutoff line name (a log edited, or a node's
// clock set wrong): the trim cuts part of them.
std::vector<host::Date> CutDaysOf(const Settings& settings, const std::string& cutoff_key,
                                  const host::Date& cutoff, const host::Date& today) {
  std::vector<host::Date> cut, found;
  host::File list_file;
  if (host::Open(LogDir(settings.log_path).LogList(), host::OpenMode::Read, list_file) !=
      host::IoError::None) {
    return cut;
  }
  LineReader list(list_file);
  std::string name;
  while (list.ReadField(name)) {
    if (IsWorkFileName(name)) continue;
    host::File log;
    if (host::Open(LogDir(settings.log_path).File(name), host::OpenMode::Read, log) !=
        host::IoError::None) {
      continue;
    }
    LineReader reader(log);
    std::string_view line;
    while (reader.ReadLine(line) && line.find(cutoff_key) == std::string_view::npos) {
      DaysInLine(line, today, found);
      for (const host::Date& date : found) {
        if (DayNumber(date) >= DayNumber(cutoff) &&
            std::find(cut.begin(), cut.end(), date) == cut.end()) {
          cut.push_back(date);
        }
      }
      if (reader.AtEnd()) break;
    }
  }
  return cut;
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
  PeriodBuilder builder({});
  HistoryDays days(builder, &history);
  // The cutoff day as the trim reads its key, whose two-digit year lies near today.
  const std::optional<host::Date> cutoff_day = ParseDate(cutoff_key, today);
  if (cutoff_day) {
    days.StoreTrim(today, *cutoff_day, cutoff_key,
                   CutDaysOf(settings, cutoff_key, *cutoff_day, today));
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
