// The ANSI bulletin the BBS shows its callers: Wildcat display codes ("@CLS@", "@PAUSE@", "@bf@"
// for background and foreground colour), a title box in the code page 437 line bytes, the caller
// table and its totals row. Every line ends in CR LF.
#pragma once

#include <string>
#include <string_view>

#include "core/day_totals.h"
#include "core/tally.h"

namespace nv {

// A caller's name or calling-from text as the bulletin may carry it: every "@" would start a
// display code and every control byte a terminal sequence on each caller's screen, so each
// becomes "?", which keeps the columns.
std::string AnsiSafe(std::string_view text);

// The minutes shown for a record without minutes: the day's minutes over its sessions, rounded
// down; 0 on a day without a counted session.
int64_t AverageMinutes(const DayTotals& totals);

// The lines before the caller rows: the screen clear, the title box, the header and underline.
std::string AnsiHead(std::string_view bbs_name, std::string_view today_key);
// One caller row appended to `out`, under the name BulletinName gives; a record with 0 minutes
// shows `average` instead.
void AppendAnsiRow(std::string& out, const CallerRecord& record, int64_t average);
// The underline, the totals row, an empty line and the pause.
std::string AnsiTail(const DayTotals& totals);

}  // namespace nv
