#include "reports/html_bulletin.h"

#include <algorithm>

#include "core/text.h"
#include "reports/caller_list.h"

namespace nv {

namespace {

constexpr std::string_view kNbsp = "&nbsp;";
constexpr int kMaxPad = 25;

constexpr char kHeader[] =
    "</FONT><TT><FONT SIZE=+0>&nbsp;TIME&nbsp;&nbsp;CALLER NAME&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
    "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;CALLING FROM&nbsp;&nbsp;&nbsp;&nbsp;"
    "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;MIN&nbsp;TC&nbsp;TG&nbsp;TM&nbsp;TD&"
    "nbsp;"
    "TU";
constexpr char kRule[] = "<HR ALIGN=LEFT WIDTH=610>";
constexpr char kBreak[] = "<BR CLEAR=BOTH>";

std::string Line(std::string_view text) { return std::string(text) + "\r\n"; }

// A number right-aligned in three columns, entities for the blanks.
std::string NbspPad3(int n) {
  const std::string text = std::to_string(n);
  return NbspPad(3 - static_cast<int>(text.size())) + text;
}

// A trimmed text and the entities up to 25 columns, counted from the text as the reader sees it.
std::string Field(std::string_view stored) {
  const std::string_view text = Trim(stored);
  return HtmlSafe(text) + NbspPad(25 - static_cast<int>(text.size()));
}

}  // namespace

std::string NbspPad(int k) {
  // Cut from one run of the longest pad: a bulletin asks for several pads on each of its rows.
  static const std::string kLongest = [] {
    std::string pad;
    for (int i = 0; i < kMaxPad; ++i) pad += kNbsp;
    return pad;
  }();
  return kLongest.substr(0, static_cast<size_t>(std::clamp(k, 0, kMaxPad)) * kNbsp.size());
}

std::string HtmlSafe(std::string_view text) {
  std::string safe;
  for (const char c : text) {
    switch (c) {
      case '&':
        safe += "&amp;";
        break;
      case '<':
        safe += "&lt;";
        break;
      case '>':
        safe += "&gt;";
        break;
      default:
        safe += IsControlByte(c) ? '?' : c;
    }
  }
  return safe;
}

std::string HtmlHead(std::string_view bbs_name, std::string_view today_key) {
  std::string head = Line("<HTML>");
  head += Line("<BODY BACKGROUND=\"graphics/nvtback.jpg\">");
  head += Line("<P><B><FONT SIZE=+1>&nbsp;" + std::string(bbs_name) +
               " Presents Nodevisitortally - " + std::string(today_key) + kBreak);
  head += Line(kBreak);
  head += Line(kHeader);
  head += Line(kRule);
  return head;
}

std::string HtmlRow(const CallerRecord& record) {
  std::string row = "&nbsp;" + HtmlSafe(Trim(record.first_time)) + "&nbsp;";
  row += Field(record.caller_name);
  row += Field(record.calling_from);
  for (const int16_t n : {record.minutes, record.calls, record.doors, record.messages,
                          record.downloads, record.uploads}) {
    row += NbspPad3(n);
  }
  return Line(row + kBreak);
}

std::string HtmlTail(const DayTotals& totals) {
  const std::string time = TotalTimeText(totals.minutes);
  std::string row = "</FONT><TT><FONT SIZE=+0>&nbsp;TOTAL STATISTICS FOR TODAY" + NbspPad(8);
  row += NbspPad(25 - static_cast<int>(time.size())) + time;
  for (const int16_t n :
       {totals.calls, totals.doors, totals.messages, totals.downloads, totals.uploads}) {
    row += NbspPad3(n);
  }
  return Line(kRule) + Line(row) + Line("</P>") + Line("</HTML>");
}

}  // namespace nv
