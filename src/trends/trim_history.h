// What a trim does first: every day the logs hold whole stored in the history, with the trim's
// cutoff day, in one transaction committed before any log is touched, so that no trim ever drops
// a day the history does not hold.
#pragma once

#include <optional>
#include <string>

#include "core/settings.h"
#include "platform/host.h"

namespace nv::trends {

struct HistoryFailure {
  std::string file;  // the history, or a log that could not be read for it
  std::string why;
};

// Nothing when the days are stored; else what keeps the trim from trimming. The history lies in
// `program_dir`; two-digit years are placed around `today`.
std::optional<HistoryFailure> StoreDaysBeforeTrim(const Settings& settings,
                                                  const std::string& program_dir,
                                                  const host::Date& today,
                                                  const std::string& cutoff_key);

}  // namespace nv::trends
