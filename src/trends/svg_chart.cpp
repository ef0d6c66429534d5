/*
 * Draws column charts, bar charts and heat grids as strings of SVG markup. No font is measured:
 * text widths are estimated from character counts, and the margins, legend rows and spacing of
 * labels follow from them before anything is drawn. Titles, labels and names go into the markup as
 * they come, so they must already be escaped for HTML; the length helpers therefore count an
 * entity as one character.
 */
#include "trends/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace nv::trends {

namespace {

// Written into each picture as its font size and also the base of the width estimate, so the two
// change together.
constexpr int kFont = 11;
// Wider than the average character of the common sans-serif faces, capitals and digits included.
constexpr double kCharWidth = 0.72 * kFont;
constexpr double kGap = 8;  // between two labels

// An estimate in the picture's units: 10 characters give 10 * 0.72 * 11 = 79.2.
double TextWidth(const std::string& html) {
  return static_cast<double>(TextLength(html)) * kCharWidth;
}

std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

std::string Int(long long v) { return std::to_string(v); }

// A round step for an axis that reaches `top`: 1, 2 or 5 times a power of ten.
int AxisStep(int top) {
  // For 23, steps 1 and 2 give 23 and 11 intervals, too many, and 5 gives 4, so the step is 5. The
  // division rounds down, so an axis rounded up to a whole step can have six intervals: 11 gives
  // step 2 and an axis to 12.
  int step = 1;
  while (top / step > 5) {
    if (top / (step * 2) <= 5) return step * 2;
    if (top / (step * 5) <= 5) return step * 5;
    step *= 10;
  }
  return step;
}

std::string Open(int width, double height, const std::string& title) {
  // Rounded up so that the bottom edge is not cut. The viewBox repeats width and height, which
  // makes one drawing unit one pixel at the picture's own size.
  const std::string h = Int(static_cast<long long>(std::ceil(height)));
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" width=\"" + Int(width) +
         "\" height=\"" + h + "\" viewBox=\"0 0 " + Int(width) + " " + h +
         "\" font-family=\"sans-serif\" font-size=\"" + Int(kFont) + "\">\n<title>" + title +
         "</title>\n";
}

// The Okabe-Ito colours, which colour-blind readers tell apart; the second series is hatched
// as well, and each differs from the others in grey too.
std::string Fill(size_t series, const std::string& hatch) {
  // Colours repeat after three series. The second is a reference to a pattern, so the picture
  // using it must define one under the id `hatch`, as ColumnChart does.
  switch (series % 3) {
    case 0:
      return "#0072B2";
    case 1:
      return "url(#" + hatch + ")";
    default:
      return "#7fd6c0";
  }
}

// An id for the chart's pattern, from its title and width: one page holds many charts, each
// drawn twice, and an id is the page's, not the picture's.
std::string IdOf(const std::string& title, int width) {
  std::string id = "hatch-";
  for (const char c : title) {
    const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    // Setting bit 0x20 turns capitals into small letters and leaves digits as they are, since they
    // already have it. "Calls per day" at width 640 becomes hatch-calls-per-day-640; titles that
    // differ only in case or punctuation share an id.
    id += word ? static_cast<char>(c | 0x20) : '-';
  }
  return id + "-" + Int(width);
}

// Goes between a fill colour and its closing quote: it ends the fill attribute itself and leaves
// its own last attribute open for that quote.
constexpr char kMarkStyle[] = "\" fill-opacity=\"0.4\" stroke-dasharray=\"3 2";

// Items side by side from `left`, on as many rows as the width needs; each item is a swatch
// (drawn by `swatch` at its corner) and its text.
struct Legend {
  std::string svg;
  double height = 0;
};

struct LegendItem {
  std::string swatch;  // the shape's attributes after x and y, for a 20 x 12 rect
  std::string text;
};

// Each item takes 24 for the swatch and its gap, its text, and 16 of space after it. The height is
// that of the rows used: 20 for one, 38 for two, and 0 without items.
Legend LegendOf(const std::vector<LegendItem>& items, double left, int width) {
  Legend legend;
  double x = left, y = 4;
  for (const LegendItem& item : items) {
    const double w = 24 + TextWidth(item.text) + 16;
    // An item too wide for a whole row still stays on the row it starts, or an empty row would
    // come before it.
    if (x > left && x + w > width) {
      x = left;
      y += 18;
    }
    legend.svg += "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) +
                  "\" width=\"20\" height=\"12\" stroke=\"#000\" " + item.swatch + "/><text x=\"" +
                  Num(x + 24) + "\" y=\"" + Num(y + 10) + "\">" + item.text + "</text>\n";
    x += w;
  }
  legend.height = items.empty() ? 0 : y + 16;
  return legend;
}

// The labels under the columns, as many as stay apart: every k-th from the newest, each kept
// whole inside the picture.
std::string ColumnLabels(const std::vector<Column>& columns, double left, double group, double y,
                         int width) {
  double widest = 0;
  for (const Column& c : columns) widest = std::max(widest, TextWidth(c.label));
  // Labels 40 wide with a gap of 8 over groups 12 wide give 48 / 12 = 4, so every fourth column is
  // labelled. The floor of 1 for the group keeps the divisor from nearing zero.
  const size_t every =
      std::max<size_t>(1, static_cast<size_t>(std::ceil((widest + kGap) / std::max(group, 1.0))));
  std::string svg;
  // Starts at the largest value so that the newest column's label passes the test below.
  double next_right = std::numeric_limits<double>::max();  // the left edge of the label after
  for (size_t k = 0; k * every < columns.size(); ++k) {
    const size_t i = columns.size() - 1 - k * every;
    const double half = TextWidth(columns[i].label) / 2;
    // Moves a label at either edge inward to keep it whole; a label must not be wider than the
    // picture, as std::clamp needs its low bound at or below the high one.
    const double centre =
        std::clamp(left + (static_cast<double>(i) + 0.5) * group, half, width - half);
    // Clamping can push the newest label towards its neighbour, so even spacing alone does not
    // keep them apart.
    if (centre + half + kGap > next_right) continue;
    // The loop runs from newest to oldest; putting each label in front leaves the markup oldest
    // first.
    svg = "<text class=\"tick\" x=\"" + Num(centre) + "\" y=\"" + Num(y) +
          "\" text-anchor=\"middle\">" + columns[i].label + "</text>\n" + svg;
    next_right = centre - half;
  }
  return svg;
}

}  // namespace

std::string CountText(long long n, const std::string& one, const std::string& many) {
  return Int(n) + " " + (n == 1 ? one : many);
}

namespace {

// Where the character after the one at `i` begins.
size_t NextChar(const std::string& html, size_t i) {
  // An entity such as &amp; is stepped over whole, up to its semicolon; an ampersand without one
  // counts alone. Otherwise the first byte tells the length of the UTF-8 character, and the result
  // is held to the end of the string when that character is cut short.
  const auto b = static_cast<unsigned char>(html[i]);
  if (b == '&') {
    const size_t semi = html.find(';', i);
    return semi == std::string::npos ? i + 1 : semi + 1;
  }
  return std::min(html.size(), i + (b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2));
}

}  // namespace

// Counts what a reader sees, not bytes: "a&amp;b" is 3.
size_t TextLength(const std::string& html) {
  size_t n = 0;
  for (size_t i = 0; i < html.size(); ++n) i = NextChar(html, i);
  return n;
}

// A limit of 0 means none. Otherwise the ellipsis counts towards the limit: "abcdefg" with most =
// 5 becomes four letters and the ellipsis. Cutting where NextChar stops keeps entities and
// multi-byte characters whole.
std::string Shortened(const std::string& html, size_t most) {
  if (most == 0 || TextLength(html) <= most) return html;
  size_t i = 0;
  for (size_t n = 0; n + 1 < most; ++n) i = NextChar(html, i);
  return html.substr(0, i) + "\xe2\x80\xa6";
}

std::string ColumnChart(const std::string& title, const std::vector<Column>& columns,
                        const std::vector<Series>& series, const std::string& y_label, int width,
                        bool stacked) {
  const size_t n = columns.size();
  // A series shorter than the columns reads as 0 for the rest.
  const auto value = [&](size_t s, size_t i) {
    return i < series[s].values.size() ? series[s].values[i] : 0;
  };
  // Starts at 1 so that a chart of zeros still has an axis and y() below does not divide by zero.
  int most = 1;
  for (size_t i = 0; i < n; ++i) {
    int sum = 0;
    for (size_t s = 0; s < series.size(); ++s) {
      // Stacked columns need room for the sum of their series, others only for the largest single
      // value.
      sum = stacked ? sum + value(s, i) : value(s, i);
      most = std::max(most, sum);
    }
  }
  const int step = AxisStep(most);
  // Rounds up to a whole step: 23 with step 5 gives 27 / 5 * 5 = 25.
  const int axis_top = (most + step - 1) / step * step;
  // Room for the upright axis name and the top number, taken as the widest of the scale.
  const double left = 22 + TextWidth(Int(axis_top)), right = 8;
  const std::string hatch = IdOf(title, width);
  std::vector<LegendItem> items;
  for (size_t s = 0; s < series.size(); ++s) {
    items.push_back({"fill=\"" + Fill(s, hatch) + "\"", series[s].name});
  }
  std::vector<std::string> marks;
  for (const Column& c : columns) {
    // Each distinct mark gets one legend entry, however many columns carry it.
    if (!c.mark.empty() && std::find(marks.begin(), marks.end(), c.mark) == marks.end()) {
      marks.push_back(c.mark);
      items.push_back({std::string("fill=\"#0072B2") + kMarkStyle + "\"", c.mark});
    }
  }
  const Legend legend = LegendOf(items, left, width);
  const double top = legend.height + 10, plot_h = width >= 600 ? 200 : 170;
  const double plot_w = width - left - right;
  // With no columns the divisor is 1, which leaves an empty plot instead of a division by zero.
  const double group = plot_w / static_cast<double>(std::max<size_t>(1, n));
  const double height = top + plot_h + 22;
  // SVG counts y downwards, so 0 lies at the bottom of the plot and axis_top at its top.
  const auto y = [&](int v) { return top + plot_h - static_cast<double>(v) * plot_h / axis_top; };
  std::string svg = Open(width, height, title);
  svg += "<defs><pattern id=\"" + hatch +
         "\" width=\"4\" height=\"4\" patternUnits=\"userSpaceOnUse\">"
         "<rect width=\"4\" height=\"4\" fill=\"#E69F00\"/><path d=\"M0,4 L4,0\" "
         "stroke=\"#000\"/></pattern></defs>\n" +
         legend.svg;
  // The grid and the numbers on the left, the axes, the axis's name.
  for (int v = 0; v <= axis_top; v += step) {
    svg += "<line x1=\"" + Num(left) + "\" x2=\"" + Num(width - right) + "\" y1=\"" + Num(y(v)) +
           "\" y2=\"" + Num(y(v)) + "\" stroke=\"#ccc\"/><text x=\"" + Num(left - 4) + "\" y=\"" +
           Num(y(v) + 4) + "\" text-anchor=\"end\">" + Int(v) + "</text>\n";
  }
  svg += "<line x1=\"" + Num(left) + "\" x2=\"" + Num(left) + "\" y1=\"" + Num(top) + "\" y2=\"" +
         Num(top + plot_h) + "\" stroke=\"#000\"/><line x1=\"" + Num(left) + "\" x2=\"" +
         Num(width - right) + "\" y1=\"" + Num(top + plot_h) + "\" y2=\"" + Num(top + plot_h) +
         "\" stroke=\"#000\"/>\n<text transform=\"translate(12," + Num(top + plot_h / 2) +
         ") rotate(-90)\" text-anchor=\"middle\">" + y_label + "</text>\n";
  svg += ColumnLabels(columns, left, group, top + plot_h + 16, width);
  // The bars, side by side in each group or one on the other.
  const double bar_w =
      stacked
          ? group * 0.8
          : std::max(0.5, group * 0.8 / static_cast<double>(std::max<size_t>(1, series.size())));
  for (size_t i = 0; i < n; ++i) {
    const Column& c = columns[i];
    const std::string when = c.label + (c.mark.empty() ? "" : " (" + c.mark + ")");
    int below = 0;
    for (size_t s = 0; s < series.size(); ++s) {
      const int v = value(s, i);
      // Bars fill the middle 80% of a group: at a group width of 20, two series get bars 8 wide,
      // at 2 and 10 from the group's left edge.
      const double x = left + static_cast<double>(i) * group + group * 0.1 +
                       (stacked ? 0 : static_cast<double>(s) * bar_w);
      svg += "<rect x=\"" + Num(x) + "\" y=\"" + Num(y(below + v)) + "\" width=\"" + Num(bar_w) +
             "\" height=\"" + Num(y(below) - y(below + v)) + "\" fill=\"" + Fill(s, hatch) +
             (c.mark.empty() ? "" : kMarkStyle) +
             "\" stroke=\"#000\" stroke-width=\"0.5\"><title>" + when + ": " +
             CountText(v, series[s].one, series[s].name) + "</title></rect>\n";
      // The next series starts where this one ends; side by side, `below` stays 0 and the bars
      // stand on the axis.
      if (stacked) below += v;
    }
  }
  return svg + "</svg>\n";
}

// `values` needs an entry for each label, as it is read by the label's index.
std::string BarChart(const std::string& title, const std::vector<std::string>& labels,
                     const std::vector<int>& values, bool with_share, int width) {
  const size_t n = labels.size();
  const size_t most_chars = width >= 600 ? 32 : 16;
  int most = 1, total = 0;
  for (const int v : values) {
    // The total is the base of the shares: 3 of 12 reads "3 (25.0%)". When it is 0 the share is
    // written as 0.
    most = std::max(most, v);
    total += v;
  }
  std::vector<std::string> shown, texts;
  double left = 40, right = 0;
  for (size_t i = 0; i < n; ++i) {
    // Only the text beside the bar is shortened; the hover title below keeps the full label.
    shown.push_back(Shortened(labels[i], most_chars));
    left = std::max(left, TextWidth(shown.back()) + 10);
    std::string text = Int(values[i]);
    if (with_share) text += " (" + Num(total ? 100.0 * values[i] / total : 0) + "%)";
    texts.push_back(text);
    right = std::max(right, TextWidth(text) + 8);
  }
  // The floor of 40 keeps bar widths positive when labels and figures take up nearly the whole
  // width.
  const double top = 6, row = 18, plot_w = std::max(40.0, width - left - right);
  const double height = top + row * static_cast<double>(std::max<size_t>(1, n)) + 22;
  std::string svg = Open(width, height, title);
  svg += "<line x1=\"" + Num(left) + "\" x2=\"" + Num(left) + "\" y1=\"" + Num(top) + "\" y2=\"" +
         Num(top + row * static_cast<double>(n)) + "\" stroke=\"#000\"/>\n";
  for (size_t i = 0; i < n; ++i) {
    const double y = top + static_cast<double>(i) * row;
    // The largest value spans the whole plot and the others are in proportion; `most` starts at 1,
    // so zeros do not divide by zero.
    const double w = static_cast<double>(values[i]) * plot_w / most;
    svg += "<text x=\"" + Num(left - 6) + "\" y=\"" + Num(y + 13) + "\" text-anchor=\"end\">" +
           shown[i] + "</text><rect x=\"" + Num(left) + "\" y=\"" + Num(y + 2) + "\" width=\"" +
           Num(w) + "\" height=\"" + Num(row - 4) + "\" fill=\"#0072B2\"><title>" + labels[i] +
           ": " + texts[i] + "</title></rect><text x=\"" + Num(left + w + 4) + "\" y=\"" +
           Num(y + 13) + "\">" + texts[i] + "</text>\n";
  }
  svg += "<text x=\"" + Num(left) + "\" y=\"" + Num(height - 6) + "\">0</text><text x=\"" +
         Num(left + plot_w) + "\" y=\"" + Num(height - 6) + "\" text-anchor=\"end\">" + Int(most) +
         "</text>\n";
  return svg + "</svg>\n";
}

// `cells` needs one entry for each row, but an entry may be shorter than the columns: its missing
// cells count as 0. `column_names` gives longer names for the hover titles, and a column without
// one uses its label.
std::string HeatStrip(const std::string& title, const std::vector<std::string>& rows,
                      const std::vector<std::vector<int>>& cells,
                      const std::vector<std::string>& columns,
                      const std::vector<std::string>& column_names, int width) {
  const size_t n = rows.size(), m = columns.size();
  const size_t most_chars = width >= 600 ? 32 : 16;
  std::vector<std::string> shown;
  double left = 20;
  for (const std::string& r : rows) {
    shown.push_back(Shortened(r, most_chars));
    left = std::max(left, TextWidth(shown.back()) + 8);
  }
  // The cap of 36 keeps a grid of few columns from being stretched over the whole width.
  const double cell_w =
      std::min(36.0, (width - left - 8) / static_cast<double>(std::max<size_t>(1, m)));
  const double cell_h = 16;
  double widest = 0;
  for (const std::string& c : columns) widest = std::max(widest, TextWidth(c));
  // Column labels across when they fit, else upright, every k-th when even that is crowded.
  const bool across = widest + 4 <= cell_w;
  // An upright label takes about 14 across: cells 5 wide give 14 / 5 = 2.8, rounded up to every
  // third column.
  const size_t every =
      across ? 1 : std::max<size_t>(1, static_cast<size_t>(std::ceil(14 / cell_w)));
  // Upright labels need their full length as height above the grid, those across only one line.
  const double top = (across ? 16 : widest + 8) + 4;
  int most = 1;
  for (const auto& r : cells) {
    for (const int v : r) most = std::max(most, v);
  }
  // From white to a dark blue: one hue, so its order shows in grey and to colour-blind eyes.
  const auto shade = [&](int v) {
    // 0 gives white and `most` gives #08306b. The buffer holds just seven characters and the
    // terminator, so v must lie between 0 and `most` for two digits per colour.
    const double t = static_cast<double>(v) / most;
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(255 - t * (255 - 8)),
                  static_cast<int>(255 - t * (255 - 48)), static_cast<int>(255 - t * (255 - 107)));
    return std::string(text);
  };
  std::vector<LegendItem> scale;
  for (int i = 0; i <= 4; ++i) {
    // Five even steps from 0 to `most`: with 8 they are 0, 2, 4, 6 and 8.
    const int v = most * i / 4;
    scale.push_back({"fill=\"" + shade(v) + "\"", CountText(v, "call", "calls")});
  }
  const double grid_bottom = top + cell_h * static_cast<double>(n);
  // Laid out from its own top, because its height is needed for the picture's; the group at the
  // end moves it below the grid.
  const Legend legend = LegendOf(scale, left, width);
  const double height = grid_bottom + 10 + legend.height;
  std::string svg = Open(width, height, title);
  for (size_t c = 0; c < m; c += every) {
    const double cx = left + (static_cast<double>(c) + 0.5) * cell_w;
    svg += across ? "<text class=\"tick\" x=\"" + Num(cx) + "\" y=\"" + Num(top - 5) +
                        "\" text-anchor=\"middle\">" + columns[c] + "</text>"
                  : "<text class=\"tick\" transform=\"translate(" + Num(cx + 4) + "," +
                        Num(top - 4) + ") rotate(-90)\">" + columns[c] + "</text>";
  }
  svg += "\n";
  for (size_t r = 0; r < n; ++r) {
    const double y = top + static_cast<double>(r) * cell_h;
    svg += "<text x=\"" + Num(left - 4) + "\" y=\"" + Num(y + 12) + "\" text-anchor=\"end\">" +
           shown[r] + "</text>";
    for (size_t c = 0; c < m; ++c) {
      const int v = c < cells[r].size() ? cells[r][c] : 0;
      svg += "<rect x=\"" + Num(left + static_cast<double>(c) * cell_w) + "\" y=\"" + Num(y) +
             "\" width=\"" + Num(cell_w) + "\" height=\"" + Num(cell_h) + "\" fill=\"" + shade(v) +
             "\" stroke=\"#999\" stroke-width=\"0.5\"><title>" + rows[r] + ", " +
             (c < column_names.size() ? column_names[c] : columns[c]) + ": " +
             CountText(v, "call", "calls") + "</title></rect>";
    }
    svg += "\n";
  }
  // The scale from none to the most, under the cells.
  svg += "<g transform=\"translate(0," + Num(grid_bottom + 8) + ")\">\n" + legend.svg + "</g>\n";
  return svg + "</svg>\n";
}

}  // namespace nv::trends
