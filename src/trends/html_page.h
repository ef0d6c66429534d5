// The trends page: one self-contained HTML file, charts drawn as inline SVG, no script, nothing
// fetched from anywhere.
#pragma once

#include <string>

#include "trends/period.h"

namespace nv::trends {

std::string HtmlPage(const Period& period, const std::string& bbs_name);

}  // namespace nv::trends
