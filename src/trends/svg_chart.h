// Inline SVG charts for the trends page: axes and legends in the picture itself, shapes and
// patterns that tell the series apart without colour, and a tooltip on every mark. Each chart is
// laid out for a width in its own units and scales to the page's width by its viewBox; the page
// draws one for a wide screen and one for a phone, so that its text keeps a readable size. Text
// widths are estimated from the number of characters, generously, so that labels placed apart
// stay apart in any common sans-serif face.
#pragma once

#include <string>
#include <vector>

namespace nv::trends {

inline constexpr int kWideChart = 800;    // units; shown from a tablet's width up
inline constexpr int kNarrowChart = 340;  // a phone's

struct Series {
  std::string name;  // for a value other than 1: "calls"
  std::string one;   // for 1: "call"
  std::vector<int> values;
  bool as_line = false;  // a line with round marks over the bars, else bars
};

// A column of a chart: its label (HTML text) and its mark, a word such as "so far" or "partial"
// for a column whose figures are not whole; a marked column is drawn lighter with a dashed
// outline, its tooltip says the word, and the legend tells it.
struct Column {
  std::string label;
  std::string mark;
};

// Columns over the labels, one group per column, as few labels written as keep them apart; the
// series side by side, or `stacked` one on the other (parts of a whole).
std::string ColumnChart(const std::string& title, const std::vector<Column>& columns,
                        const std::vector<Series>& series, const std::string& y_label, int width,
                        bool stacked = false);

// One bar per row, with its number and an optional share written beside it.
std::string BarChart(const std::string& title, const std::vector<std::string>& labels,
                     const std::vector<int>& values, bool with_share, int width);

// Rows of cells, each shaded by its count from white (none) to dark blue (the most). `columns`
// are the labels over the cells, `column_names` what a cell's tooltip calls its column.
std::string HeatStrip(const std::string& title, const std::vector<std::string>& rows,
                      const std::vector<std::vector<int>>& cells,
                      const std::vector<std::string>& columns,
                      const std::vector<std::string>& column_names, int width);

// "1 call", "2 calls".
std::string CountText(long long n, const std::string& one, const std::string& many);

// The characters of an HTML text (an entity or a UTF-8 sequence is one), and the text cut to at
// most `most` of them, with an ellipsis where it was cut.
size_t TextLength(const std::string& html);
std::string Shortened(const std::string& html, size_t most);

}  // namespace nv::trends
