// Caller text in the formats the trends program writes. The logs hold Windows-1252 bytes from
// whoever called; every writer passes them through one of these, never as they are.
#pragma once

#include <string>
#include <string_view>

namespace nv::trends {

// In the page and the CSV files control bytes and the five undefined bytes show as "?", as in the
// bulletins; in JSON they are escaped.

// For HTML text (not attribute values): the daily page's escaping, then UTF-8.
std::string HtmlText(std::string_view bytes);

// One CSV field (RFC 4180 quoting) in UTF-8. A text that begins with "=", "+", "-", "@", TAB or
// CR gets an apostrophe before it, so that a spreadsheet shows it instead of running it as a
// formula.
std::string CsvText(std::string_view bytes);

// A JSON string literal, quotes included, in UTF-8.
std::string JsonText(std::string_view bytes);

}  // namespace nv::trends
