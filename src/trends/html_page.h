// The trends page: one self-contained HTML file, charts drawn as inline SVG, no script, nothing
// fetched from anywhere. It is meant for a public web root, so it holds nothing private: the names
// tried at failed password checks (often a password typed into the name field) are left out, as
// are the records those checks make.
#pragma once

#include <string>

#include "trends/page_input.h"
#include "trends/period.h"

namespace nv::trends {

// `period`: the daily view; `input`: the period before it, the months; `made_at`: when the run
// began, shown at the foot.
std::string HtmlPage(const Period& period, const PageInput& input, const std::string& bbs_name,
                     const std::string& made_at);

}  // namespace nv::trends
