// The caller report: the column header, one fixed-column line per caller record, the totals
// line and the no-callers line, and the day's sums. Every report and bulletin uses Pad3 and
// TotalTimeText.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/day_totals.h"
#include "core/tally.h"
#include "platform/host.h"

namespace nv {

inline constexpr char kCallerHeader[] =
    "TIME  CALLER NAME              CALLING FROM             MIN TC TG TM TD TU";

// The decimal text of n, with blanks before it up to three characters; a longer text as it is.
std::string Pad3(int64_t n);
void AppendPad3(std::string& out, int64_t n);
// Minutes as hours without a leading zero, ":" and two-digit minutes (75 gives 1:15), however
// many hours.
std::string TotalTimeText(int64_t minutes);

// The line of one caller record; with the mark, "*" in column 6 for a client user.
std::string CallerLine(const CallerRecord& record, bool with_mark);
// Columns 1-56 of a caller line, appended to `out`: the first time, `mark`, then `name` (the
// record's, or what a bulletin shows in its place) and the calling-from text, each trimmed and
// each byte passed through `shown`, the last two filled with blanks to 25 characters. All three
// come from the log as it stands, forged or damaged, and the bulletins make them safe for their
// readers this way.
using ShownByte = char (*)(char c);
void AppendCallerLead(std::string& out, const CallerRecord& record, std::string_view name,
                      char mark, ShownByte shown);

// "TOTAL STATISTICS FOR TODAY", the time text ending in column 59, the five sums.
std::string TotalsLine(const DayTotals& totals);
// "THERE WERE NO CALLERS FOUND FOR " and TodayKey.
std::string NoCallersLine(const std::string& today_key);

// The day's sums over the records of NVUSERS.DAT (as ReadTallyFile gives them).
DayTotals SumCallers(std::string_view records);

// Sets `totals` from NVUSERS.DAT in `log_path`, after closing every open file.
host::IoError ComputeDayTotals(TallyState& tally, const std::string& log_path, DayTotals& totals);

}  // namespace nv
