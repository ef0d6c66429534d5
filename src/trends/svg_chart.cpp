/*
 * Builds each chart as one string of SVG markup. A chart function first finds its largest value
 * and its size, lets Open write the root element and the title, appends the marks with their
 * tooltips, and closes the root element itself. The largest value starts at 1, so charts that are
 * empty or all zero never divide by zero. Titles, labels and series names go into the markup as
 * they come, so callers must pass text already escaped for HTML. SVG's y grows downwards and later
 * elements are painted over earlier ones, which the order of the appends relies on.
 */
#include "trends/svg_chart.h"

#include <algorithm>
#include <cstdio>

namespace nv::trends {

namespace {

std::string Num(double v) {
  char text[32];
  // One decimal is enough for pixel positions and keeps the markup short; BarChart writes its
  // percentages through here as well.
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

// A round step for an axis that reaches `top`: 1, 2 or 5 times a power of ten.
int AxisStep(int top) {
  // Picks the first step that goes into `top` at most 5 times in whole division: 23 fails with 1
  // and 2 (23 / 2 = 11) and gets 5, while 37 fails with 5 too (37 / 5 = 7) and gets 10. A `top` up
  // to 5 keeps step 1.
  int step = 1;
  while (top / step > 5) {
    if (top / (step * 2) <= 5) return step * 2;
    if (top / (step * 5) <= 5) return step * 5;
    step *= 10;
  }
  return step;
}

std::string Open(int width, int height, const std::string& title) {
  // Leaves the svg element open for the caller to close. The title is written twice, once as the
  // picture's accessible name and once as the visible heading, centred on the width.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" width=\"" + std::to_string(width) +
         "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) +
         " " + std::to_string(height) + "\" font-family=\"sans-serif\" font-size=\"11\">\n<title>" +
         title + "</title>\n<text x=\"" + std::to_string(width / 2) +
         "\" y=\"16\" text-anchor=\"middle\" font-size=\"14\" font-weight=\"bold\">" + title +
         "</text>\n";
}

// The Okabe-Ito colours, which colour-blind readers tell apart; the second series is hatched
// as well, and each differs from the others in grey too.
std::string Fill(int series, const std::string& hatch) {
  // Colours repeat from the fourth bar series on. The hatched one refers to a pattern by id, so it
  // shows only in a picture or page that defines that pattern, as ColumnChart does.
  switch (series % 3) {
    case 0:
      return "#0072B2";
    case 1:
      return "url(#" + hatch + ")";
    default:
      return "#7fd6c0";
  }
}
constexpr char kLineColour[] = "#D55E00";

// An id for the chart's pattern, from its title: one page holds many charts, and an id is the
// page's, not the picture's.
std::string IdOf(const std::string& title) {
  std::string id = "hatch-";
  for (const char c : title) {
    const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    // Setting bit 0x20 lowers a letter and leaves a digit as it is, because digits already have
    // it. "Calls per day" becomes "hatch-calls-per-day".
    id += word ? static_cast<char>(c | 0x20) : '-';
  }
  return id;
}

}  // namespace

std::string ColumnChart(const std::string& title, const std::vector<std::string>& labels,
                        const std::vector<Series>& series, const std::string& y_label) {
  const int n = static_cast<int>(labels.size());
  const int left = 60, top = 50, plot_h = 200;
  // Only bar series share the width of a group; lines run through its middle.
  const int bars = static_cast<int>(
      std::count_if(series.begin(), series.end(), [](const Series& s) { return !s.as_line; }));
  // Columns narrow as they grow in number, between 40 and 8 pixels: 10 labels get 40, 30 get 30,
  // and 365 get 8, where the picture grows wider instead.
  const int group = std::max(8, std::min(40, 900 / std::max(1, n)));
  // Wide enough for the title and the legend, however few the columns.
  int legend = left;
  // This is the same advance that places the legend entries at the end, so the two sums must
  // change together or the legend runs out of the picture.
  for (const Series& s : series) legend += 30 + 7 * static_cast<int>(s.name.size()) + 20;
  const int width =
                std::max({left + group * n + 20, 8 * static_cast<int>(title.size()) + 20, legend}),
            height = top + plot_h + 70;
  int most = 1;
  for (const Series& s : series) {
    for (const int v : s.values) most = std::max(most, v);
  }
  const int step = AxisStep(most);
  // Rounds up to a whole step so that the top grid line lies at or above the highest value: 37
  // with step 10 gives 40.
  const int axis_top = (most + step - 1) / step * step;
  // Zero lies on the base line at 250 and axis_top at 50. With an axis to 40, the value 37 lands
  // at 250 - 37 * 200 / 40 = 65.
  const auto y = [&](int v) { return top + plot_h - static_cast<double>(v) * plot_h / axis_top; };
  std::string svg = Open(width, height, title);
  const std::string hatch = IdOf(title);
  svg += "<defs><pattern id=\"" + hatch +
         "\" width=\"4\" height=\"4\" patternUnits=\"userSpaceOnUse\">"
         "<rect width=\"4\" height=\"4\" fill=\"#E69F00\"/><path d=\"M0,4 L4,0\" "
         "stroke=\"#000\"/></pattern></defs>\n";
  // The axes, the grid and the numbers on the left.
  for (int v = 0; v <= axis_top; v += step) {
    svg += "<line x1=\"" + std::to_string(left) + "\" x2=\"" + std::to_string(width - 20) +
           "\" y1=\"" + Num(y(v)) + "\" y2=\"" + Num(y(v)) + "\" stroke=\"#ccc\"/>";
    svg += "<text x=\"" + std::to_string(left - 4) + "\" y=\"" + Num(y(v) + 4) +
           "\" text-anchor=\"end\">" + std::to_string(v) + "</text>\n";
  }
  svg += "<line x1=\"" + std::to_string(left) + "\" x2=\"" + std::to_string(left) + "\" y1=\"" +
         std::to_string(top) + "\" y2=\"" + std::to_string(top + plot_h) + "\" stroke=\"#000\"/>";
  svg += "<line x1=\"" + std::to_string(left) + "\" x2=\"" + std::to_string(width - 20) +
         "\" y1=\"" + std::to_string(top + plot_h) + "\" y2=\"" + std::to_string(top + plot_h) +
         "\" stroke=\"#000\"/>\n";
  svg += "<text transform=\"translate(14," + std::to_string(top + plot_h / 2) +
         ") rotate(-90)\" text-anchor=\"middle\">" + y_label + "</text>\n";
  // Narrow groups show only some labels so that the slanted texts do not overlap: a group of 8
  // pixels labels every fifth column, one of 40 every column.
  const int label_every = std::max(1, 40 / group);
  for (int i = 0; i < n; ++i) {
    const int x = left + i * group;
    if (i % label_every == 0) {
      svg += "<text transform=\"translate(" + std::to_string(x + group / 2) + "," +
             std::to_string(top + plot_h + 8) + ") rotate(60)\">" + labels[i] + "</text>\n";
    }
  }
  // The series: bars side by side in each group, lines with marks over them.
  int bar = 0;
  // Two pixels of each group stay free as a gap, so two bar series in a group of 40 get 19 each.
  // The inner max covers a chart with lines only.
  const int bar_w = std::max(2, (group - 2) / std::max(1, bars));
  for (const Series& s : series) {
    std::string points;
    for (int i = 0; i < n; ++i) {
      // A series shorter than the labels is drawn as zero for the rest.
      const int v = i < static_cast<int>(s.values.size()) ? s.values[i] : 0;
      const std::string tip =
          "<title>" + labels[i] + ": " + std::to_string(v) + " " + s.name + "</title>";
      // Divided by 2.0 so that a group of odd width keeps its half pixel and the mark sits in the
      // true middle.
      const double cx = left + i * group + group / 2.0;
      if (s.as_line) {
        if (!points.empty()) points += ' ';
        points += Num(cx) + "," + Num(y(v));
        svg += "<circle cx=\"" + Num(cx) + "\" cy=\"" + Num(y(v)) +
               "\" r=\"3\" fill=\"#fff\" stroke=\"" + kLineColour + "\">" + tip + "</circle>\n";
      } else {
        // `bar` counts bar series only, so a line between two of them leaves no empty slot.
        const int x = left + i * group + 1 + bar * bar_w;
        svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + Num(y(v)) + "\" width=\"" +
               std::to_string(bar_w) + "\" height=\"" + Num(top + plot_h - y(v)) + "\" fill=\"" +
               Fill(bar, hatch) + "\" stroke=\"#000\" stroke-width=\"0.5\">" + tip + "</rect>\n";
      }
    }
    // The series are painted in list order, so a line lies over the bars only when it comes after
    // them in `series`.
    if (s.as_line) {
      svg += "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + kLineColour +
             "\" stroke-width=\"1.5\" stroke-dasharray=\"4 2\"/>\n";
    } else {
      ++bar;
    }
  }
  // The legend, with the marks the chart uses.
  int lx = left;
  // Counting starts again so that Fill gives each legend box the colour of its bars.
  bar = 0;
  for (const Series& s : series) {
    if (s.as_line) {
      svg += "<line x1=\"" + std::to_string(lx) + "\" x2=\"" + std::to_string(lx + 20) +
             "\" y1=\"36\" y2=\"36\" stroke=\"" + kLineColour +
             "\" stroke-dasharray=\"4 2\"/><circle cx=\"" + std::to_string(lx + 10) +
             "\" cy=\"36\" r=\"3\" fill=\"#fff\" stroke=\"" + kLineColour + "\"/>";
    } else {
      svg += "<rect x=\"" + std::to_string(lx) + "\" y=\"30\" width=\"20\" height=\"12\" fill=\"" +
             Fill(bar++, hatch) + "\" stroke=\"#000\"/>";
    }
    svg += "<text x=\"" + std::to_string(lx + 24) + "\" y=\"40\">" + s.name + "</text>\n";
    lx += 30 + 7 * static_cast<int>(s.name.size()) + 20;
  }
  return svg + "</svg>\n";
}

std::string BarChart(const std::string& title, const std::vector<std::string>& labels,
                     const std::vector<int>& values, bool with_share) {
  const int n = static_cast<int>(labels.size());
  const int left = 200, top = 30, row = 18, plot_w = 400;
  // The 120 pixels on the right leave room for the number and share written after the longest bar.
  const int width = left + plot_w + 120, height = top + row * std::max(1, n) + 30;
  int most = 1, total = 0;
  for (const int v : values) {
    most = std::max(most, v);
    total += v;
  }
  std::string svg = Open(width, height, title);
  svg += "<line x1=\"" + std::to_string(left) + "\" x2=\"" + std::to_string(left) + "\" y1=\"" +
         std::to_string(top) + "\" y2=\"" + std::to_string(top + row * n) +
         "\" stroke=\"#000\"/>\n";
  for (int i = 0; i < n; ++i) {
    const int y = top + i * row;
    // The largest value fills the 400 pixels and the others scale with it: 30 against a largest of
    // 120 is 100 wide. `values` must hold an entry for each label, as it is read without a length
    // test.
    const double w = static_cast<double>(values[i]) * plot_w / most;
    std::string text = std::to_string(values[i]);
    // The share is of the sum of all values, so 30 out of 240 reads "30 (12.5%)"; a sum of zero
    // gives 0.0% rather than a division by zero.
    if (with_share) text += " (" + Num(total ? 100.0 * values[i] / total : 0) + "%)";
    svg += "<text x=\"" + std::to_string(left - 6) + "\" y=\"" + std::to_string(y + 13) +
           "\" text-anchor=\"end\">" + labels[i] + "</text>";
    svg += "<rect x=\"" + std::to_string(left) + "\" y=\"" + std::to_string(y + 2) + "\" width=\"" +
           Num(w) + "\" height=\"" + std::to_string(row - 4) + "\" fill=\"#0072B2\"><title>" +
           labels[i] + ": " + text + "</title></rect>";
    svg += "<text x=\"" + Num(left + w + 4) + "\" y=\"" + std::to_string(y + 13) + "\">" + text +
           "</text>\n";
  }
  svg += "<text x=\"" + std::to_string(left) + "\" y=\"" + std::to_string(height - 8) +
         "\">0</text><text x=\"" + std::to_string(left + plot_w) + "\" y=\"" +
         std::to_string(height - 8) + "\" text-anchor=\"end\">" + std::to_string(most) +
         "</text>\n";
  return svg + "</svg>\n";
}

std::string HeatStrip(const std::string& title, const std::vector<std::string>& rows,
                      const std::vector<std::vector<int>>& cells,
                      const std::vector<std::string>& columns, const std::string& column_suffix) {
  const int left = 90, top = 50, cell_w = 24, cell_h = 14;
  const int n = static_cast<int>(rows.size()), m = static_cast<int>(columns.size());
  const int width = left + cell_w * m + 140, height = top + cell_h * std::max(1, n) + 20;
  // One maximum for the whole strip, so the same shade means the same count in every row.
  int most = 1;
  for (const auto& r : cells) {
    for (const int v : r) most = std::max(most, v);
  }
  // From white to a dark blue: one hue, so its order shows in grey and to colour-blind eyes.
  const auto shade = [&](int v) {
    // Counts from 0 to `most` keep t between 0 and 1. That keeps each colour part in two hex
    // digits, so the text just fits its 8 bytes with the final null.
    const double t = static_cast<double>(v) / most;
    char text[8];
    // Each part moves in a straight line from 255 to its dark end: t = 0 gives #ffffff, t = 0.5
    // gives #8397b5 and t = 1 gives #08306b.
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(255 - t * (255 - 8)),
                  static_cast<int>(255 - t * (255 - 48)), static_cast<int>(255 - t * (255 - 107)));
    return std::string(text);
  };
  std::string svg = Open(width, height, title);
  for (int c = 0; c < m; ++c) {
    svg += "<text x=\"" + std::to_string(left + c * cell_w + cell_w / 2) + "\" y=\"" +
           std::to_string(top - 4) + "\" text-anchor=\"middle\">" + columns[c] + "</text>";
  }
  svg += "\n";
  for (int r = 0; r < n; ++r) {
    const int y = top + r * cell_h;
    svg += "<text x=\"" + std::to_string(left - 4) + "\" y=\"" + std::to_string(y + 11) +
           "\" text-anchor=\"end\">" + rows[r] + "</text>";
    for (int c = 0; c < m; ++c) {
      // A row may have fewer cells than there are columns, and the rest count as zero; `cells`
      // itself needs an entry for each row.
      const int v = c < static_cast<int>(cells[r].size()) ? cells[r][c] : 0;
      svg += "<rect x=\"" + std::to_string(left + c * cell_w) + "\" y=\"" + std::to_string(y) +
             "\" width=\"" + std::to_string(cell_w) + "\" height=\"" + std::to_string(cell_h) +
             "\" fill=\"" + shade(v) + "\" stroke=\"#999\" stroke-width=\"0.5\"><title>" + rows[r] +
             " " + columns[c] + column_suffix + ": " + std::to_string(v) + " calls</title></rect>";
    }
    svg += "\n";
  }
  // The legend: the scale from none to the most, five steps.
  const int lx = left + cell_w * m + 20;
  svg +=
      "<text x=\"" + std::to_string(lx) + "\" y=\"" + std::to_string(top - 4) + "\">calls</text>";
  for (int i = 0; i <= 4; ++i) {
    // Whole division, so a largest count of 10 gives the steps 0, 2, 5, 7 and 10, and a very small
    // one repeats numbers.
    const int v = most * i / 4;
    const int y = top + i * 18;
    svg += "<rect x=\"" + std::to_string(lx) + "\" y=\"" + std::to_string(y) +
           "\" width=\"14\" height=\"14\" fill=\"" + shade(v) + "\" stroke=\"#000\"/><text x=\"" +
           std::to_string(lx + 20) + "\" y=\"" + std::to_string(y + 11) + "\">" +
           std::to_string(v) + "</text>";
  }
  return svg + "\n</svg>\n";
}

}  // namespace nv::trends
