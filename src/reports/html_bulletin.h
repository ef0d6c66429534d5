// The HTML bulletin: the caller table as a page in a fixed-pitch font, the columns kept with
// non-breaking-space entities. Every line ends in CR LF.
#pragma once

#include <string>
#include <string_view>

#include "core/day_totals.h"
#include "core/tally.h"

namespace nv {

// k "&nbsp;" entities, none for k of 0 or less, at most 25.
std::string NbspPad(int k);

// The lines before the caller rows: the page's start, the title, the header and the rule.
std::string HtmlHead(std::string_view bbs_name, std::string_view today_key);
// One caller row appended to `out`, under the name BulletinName gives, the minutes as stored.
void AppendHtmlRow(std::string& out, const CallerRecord& record);
// The rule, the totals row and the page's end.
std::string HtmlTail(const DayTotals& totals);

}  // namespace nv
