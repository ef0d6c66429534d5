/*
 * Lays out the report's text lines and sums the decoded caller records. CallerLine and TotalsLine
 * both build their number columns with AppendPad3, which keeps them aligned up to three characters
 * a number. ComputeDayTotals reads the tally and hands its bytes to SumCallers.
 */
#include "reports/caller_list.h"

#include <charconv>
#include <cstdint>
#include <iterator>

#include "core/text.h"

namespace nv {

std::string Pad3(int64_t n) {
  std::string pad;
  AppendPad3(pad, n);
  return pad;
}

void AppendPad3(std::string& out, int64_t n) {
  char digits[24];
  // The longest int64_t takes 20 characters with its sign, so the conversion always fits the
  // buffer.
  const size_t size = static_cast<size_t>(std::to_chars(digits, std::end(digits), n).ptr - digits);
  // Without the test, 3 - size would wrap around for longer numbers.
  if (size < 3) out.append(3 - size, ' ');
  out.append(digits, size);
}

std::string TotalTimeText(int64_t minutes) {
  // Hours rounded down, so the rest is always 0 to 59; only a negative sum, which a log with odd
  // times before midnight can give, makes the difference.
  int64_t hours = minutes / 60;
  // Division truncates toward zero: -75 gives -1 hour, lowered here to -2, so the rest is 45 and
  // the text "-2:45".
  if (minutes % 60 != 0 && minutes < 0) --hours;
  const int64_t rest = minutes - 60 * hours;
  return std::to_string(hours) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

namespace {

// Padding counts the trimmed stored bytes, as `shown` gives one character for each; longer text is
// not cut.
void AppendShown(std::string& out, std::string_view stored, size_t width, ShownByte shown) {
  const std::string_view text = Trim(stored);
  for (const char c : text) out += shown(c);
  if (text.size() < width) out.append(width - text.size(), ' ');
}

}  // namespace

void AppendCallerLead(std::string& out, const CallerRecord& record, std::string_view name,
                      char mark, ShownByte shown) {
  AppendShown(out, record.first_time, 0, shown);
  out += mark;
  AppendShown(out, name, 25, shown);
  AppendShown(out, record.calling_from, 25, shown);
}

std::string CallerLine(const CallerRecord& record, bool with_mark) {
  const char mark = with_mark && record.client_flag == 1 ? '*' : ' ';
  std::string line;
  AppendCallerLead(line, record, record.caller_name, mark, [](char c) { return c; });
  // The order must match the columns of kCallerHeader.
  for (const int16_t n : {record.minutes, record.calls, record.doors, record.messages,
                          record.downloads, record.uploads}) {
    AppendPad3(line, n);
  }
  return line;
}

std::string TotalsLine(const DayTotals& totals) {
  const std::string time = TotalTimeText(totals.minutes);
  std::string line = "TOTAL STATISTICS FOR TODAY";
  // The title's 26 characters and these 33 end the time in column 59, under a caller line's
  // minutes.
  if (time.size() < 33) line.append(33 - time.size(), ' ');
  line += time;
  for (const int64_t n :
       {totals.calls, totals.doors, totals.messages, totals.downloads, totals.uploads}) {
    AppendPad3(line, n);
  }
  return line;
}

std::string NoCallersLine(const std::string& today_key) {
  return "THERE WERE NO CALLERS FOUND FOR " + today_key;
}

DayTotals SumCallers(std::string_view records) {
  DayTotals t;
  ForEachRecordOf(records, kCallerRecordLength, [&t](std::string_view bytes) {
    const CallerRecord r = DecodeCaller(bytes);
    t.minutes += r.minutes;
    t.calls += r.calls;
    t.doors += r.doors;
    t.messages += r.messages;
    t.downloads += r.downloads;
    t.uploads += r.uploads;
  });
  return t;
}

host::IoError ComputeDayTotals(TallyState& tally, const std::string& log_path, DayTotals& totals) {
  CloseEveryFile(tally);
  std::string records;
  const host::IoError err = ReadCallerTally(tally, log_path, records);
  // Overwrites `totals` even after a failed read, so callers must check the returned error.
  totals = SumCallers(records);
  return err;
}

}  // namespace nv
