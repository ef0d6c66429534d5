#include "reports/ansi_bulletin.h"

#include <charconv>
#include <iterator>

#include "core/text.h"
#include "reports/bulletin_name.h"
#include "reports/caller_list.h"

namespace nv {

namespace {

constexpr char kTopLeft = '\xDA';
constexpr char kHorizontal = '\xC4';
constexpr char kTopRight = '\xBF';
constexpr char kVertical = '\xB3';
constexpr char kBottomLeft = '\xC0';
constexpr char kBottomRight = '\xD9';

// The room for the name and the date inside the title box: its 74 inner characters less the
// three blanks on either side and " Presents Nodevisitortally ".
constexpr int kTitleRoom = 41;

std::string Line(std::string text) { return text + "\r\n"; }

std::string Underline() { return Line("  @04@" + std::string(76, kHorizontal)); }

}  // namespace

namespace {

char AnsiSafeByte(char c) { return c == '@' || IsControlByte(c) ? '?' : c; }

}  // namespace

std::string AnsiSafe(std::string_view text) {
  std::string safe(text);
  for (char& c : safe) c = AnsiSafeByte(c);
  return safe;
}

int64_t AverageMinutes(const DayTotals& totals) {
  const int64_t minutes = totals.minutes;
  const int64_t calls = totals.calls;
  if (calls == 0) return 0;
  // Rounded down, also for the negative sums only a damaged file could give.
  int64_t average = minutes / calls;
  if (minutes % calls != 0 && (minutes < 0) != (calls < 0)) --average;
  return average;
}

std::string AnsiHead(std::string_view bbs_name, std::string_view today_key) {
  const int room = kTitleRoom - static_cast<int>(Trim(bbs_name).size()) -
                   static_cast<int>(Trim(today_key).size());
  const std::string rule(74, kHorizontal);
  std::string head = Line("@CLS@");
  head += Line(std::string(" @40@ ") + kTopLeft + rule + kTopRight + " @0F@");
  head += Line(std::string(" @40@ ") + kVertical + "@4F@   " + std::string(bbs_name) +
               " Presents Nodevisitortally " + std::string(room > 0 ? room : 0, ' ') +
               std::string(today_key) + "   @40@" + kVertical + " @0F@");
  head += Line(std::string(" @40@ ") + kBottomLeft + rule + kBottomRight + " ");
  head += Line("");
  head += Line(std::string("@0F@   ") + kCallerHeader);
  head += Underline();
  return head;
}

void AppendAnsiRow(std::string& out, const CallerRecord& record, int64_t average) {
  out += "@0F@   ";
  AppendCallerLead(out, record, BulletinName(record), ' ', AnsiSafeByte);
  // The colour code stands between the blanks of the column and the number.
  char minutes[24];
  const int64_t shown = record.minutes == 0 ? average : int64_t{record.minutes};
  const size_t size =
      static_cast<size_t>(std::to_chars(minutes, std::end(minutes), shown).ptr - minutes);
  if (size < 3) out.append(3 - size, ' ');
  out += "@07@";
  out.append(minutes, size);
  for (const int16_t n :
       {record.calls, record.doors, record.messages, record.downloads, record.uploads}) {
    AppendPad3(out, n);
  }
  out += "\r\n";
}

std::string AnsiTail(const DayTotals& totals) {
  return Underline() + Line("@0F@   " + TotalsLine(totals)) + Line("") + Line("@PAUSE@");
}

}  // namespace nv
