#include "reports/html_bulletin.h"

#include <algorithm>

#include "core/text.h"
#include "reports/bulletin_name.h"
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

// The pieces of a row are appended to it in place: a bulletin has a row for each of up to 32,767
// callers, and a string made for every piece was most of its cost.
void AppendNbspPad(std::string& out, int k) {
  for (int i = 0; i < std::min(k, kMaxPad); ++i) out += kNbsp;
}

// A caller's name or calling-from text for the page: quotes stay as they are, as the page has
// always shown them, and control bytes become "?".
constexpr HtmlEscaping kCallerText{.quotes = false, .control_bytes_as_question_marks = true};

// A number right-aligned in three columns, entities for the blanks.
void AppendNbspPad3(std::string& out, int64_t n) {
  const std::string text = std::to_string(n);
  AppendNbspPad(out, 3 - static_cast<int>(text.size()));
  out += text;
}

// A trimmed text and the entities up to 25 columns, counted from the text as the reader sees it.
void AppendField(std::string& out, std::string_view stored) {
  const std::string_view text = Trim(stored);
  AppendEscapedHtml(out, text, kCallerText);
  AppendNbspPad(out, 25 - static_cast<int>(text.size()));
}

}  // namespace

std::string NbspPad(int k) {
  std::string pad;
  AppendNbspPad(pad, k);
  return pad;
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

void AppendHtmlRow(std::string& row, const CallerRecord& record) {
  row += kNbsp;
  AppendEscapedHtml(row, Trim(record.first_time), kCallerText);
  row += kNbsp;
  AppendField(row, BulletinName(record));
  AppendField(row, record.calling_from);
  for (const int16_t n : {record.minutes, record.calls, record.doors, record.messages,
                          record.downloads, record.uploads}) {
    AppendNbspPad3(row, n);
  }
  row += kBreak;
  row += "\r\n";
}

std::string HtmlTail(const DayTotals& totals) {
  const std::string time = TotalTimeText(totals.minutes);
  std::string row = "</FONT><TT><FONT SIZE=+0>&nbsp;TOTAL STATISTICS FOR TODAY" + NbspPad(8);
  row += NbspPad(25 - static_cast<int>(time.size())) + time;
  for (const int64_t n :
       {totals.calls, totals.doors, totals.messages, totals.downloads, totals.uploads}) {
    AppendNbspPad3(row, n);
  }
  return Line(kRule) + Line(row) + Line("</P>") + Line("</HTML>");
}

}  // namespace nv
