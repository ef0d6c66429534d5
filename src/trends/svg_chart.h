// Inline SVG charts for the trends page: titles, axes and legends in the picture itself, shapes
// and patterns that tell the series apart without colour, and a tooltip on every mark.
#pragma once

#include <string>
#include <vector>

namespace nv::trends {

struct Series {
  std::string name;
  std::vector<int> values;
  bool as_line = false;  // a line with round marks over the bars, else bars
};

// Columns over the labels (already HTML text), one group per label.
std::string ColumnChart(const std::string& title, const std::vector<std::string>& labels,
                        const std::vector<Series>& series, const std::string& y_label);

// One bar per row, with its number and an optional share written beside it.
std::string BarChart(const std::string& title, const std::vector<std::string>& labels,
                     const std::vector<int>& values, bool with_share);

// Rows of cells, each shaded by its count from white (none) to dark blue (the most); a cell's
// tooltip names its column with `column_suffix` after it (":00" for hours).
std::string HeatStrip(const std::string& title, const std::vector<std::string>& rows,
                      const std::vector<std::vector<int>>& cells,
                      const std::vector<std::string>& columns, const std::string& column_suffix);

}  // namespace nv::trends
