// The caller report: the column header, one fixed-column line per caller record, the totals
// line and the no-callers line, and the day's sums. Every report and bulletin uses Pad3 and
// TotalTimeText.
#pragma once

#include <string>

#include "core/day_totals.h"
#include "core/program.h"
#include "core/tally.h"
#include "platform/host.h"

namespace nv {

inline constexpr char kCallerHeader[] =
    "TIME  CALLER NAME              CALLING FROM             MIN TC TG TM TD TU";

// The decimal text of n, with blanks before it up to three characters.
std::string Pad3(int n);
// Minutes as hours without a leading zero, ":" and two-digit minutes (75 gives 1:15).
std::string TotalTimeText(int minutes);

// The line of one caller record; with the mark, "*" in column 6 for a client user.
std::string CallerLine(const CallerRecord& record, bool with_mark);
// "TOTAL STATISTICS FOR TODAY", the time text ending in column 59, the five sums.
std::string TotalsLine(const DayTotals& totals);
// "THERE WERE NO CALLERS FOUND FOR " and TodayKey.
std::string NoCallersLine(const std::string& today_key);

// Sets program.totals from NVUSERS.DAT, after closing every open file.
host::IoError ComputeDayTotals(Program& program);

}  // namespace nv
