#include "trends/trim_history.h"

#include "core/failure_text.h"
#include "history/history_file.h"
#include "trends/history_days.h"

namespace nv::trends {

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
  days.StoreTrim(today, cutoff_key);
  const DayScan scan = ScanAllDays(settings, today, days);
  // Without its list the trim reads no log, and tells that itself.
  if (!scan.list_found) return std::nullopt;
  if (!scan.problems.empty()) {
    return HistoryFailure{
        scan.problems.front().path,
        "cannot be read for the history: " + std::string(ReasonText(scan.problems.front().error))};
  }
  if (!days.Finish()) return HistoryFailure{path, "cannot be written: " + days.failure()};
  return std::nullopt;
}

}  // namespace nv::trends
