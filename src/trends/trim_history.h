// What a trim does first: every day the logs hold whole stored in the history, with the trim's
// cutoff day, in one transaction committed before any log is touched, so that no trim ever drops
// a day the history does not hold.
#pragma once

#include <optional>
#include <string>

#include "core/rewrite_mark.h"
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

// After a trim cut `bytes` off the start of the log `name`, its mark going from `before` to
// `after`: the history's point to go on from in it moves back as far. Best effort.
void NoteTrimCut(const std::string& program_dir, const std::string& name, uint64_t bytes,
                 const RewriteMark& before, const RewriteMark& after);

}  // namespace nv::trends
