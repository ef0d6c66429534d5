/*
 * Turns the tally files into lines for the main window's list and sets the two panels to match.
 * Both fills gather their lines first and hand them to AddSorted together. As they share the same
 * three widgets, each sets the header, the list's accessible name and the totals anew. The door
 * fill also clears the list and takes the focus; the caller fill leaves both to its caller.
 */
#include "windows/report_view.h"

#include <QLabel>
#include <QListWidget>
#include <string>
#include <vector>

#include "core/text.h"
#include "core/work_files.h"
#include "reports/caller_list.h"
#include "reports/door_report.h"
#include "widgets/ansi_text.h"
#include "widgets/sorted_list.h"

namespace nv {

// The header is trimmed, as padding that aligns columns means nothing in a description.
void SetReportName(QListWidget& list, const char* name, std::string_view header) {
  list.setAccessibleName(FromAnsi(name));
  list.setAccessibleDescription(FromAnsi(Trim(header)));
}

// Failures to read a tally file leave the list without the file's lines: start-up passes over
// them, and the buttons have never reported them, so their results are dropped here.

void FillCallerList(const ReportView& view, Program& program, bool with_mark) {
  view.header.setText(FromAnsi(kCallerHeader));
  SetReportName(view.list, kCallerReportName, kCallerHeader);
  CloseEveryFile(program);
  std::vector<std::string> lines;
  host::Ignore(ForEachRecord(program.settings.log_path, kCallerFileName, kCallerRecordLength,
                             [&](std::string_view bytes) {
                               lines.push_back(CallerLine(DecodeCaller(bytes), with_mark));
                             }));
  // Must come before the two uses of the totals below.
  host::Ignore(ComputeDayTotals(program));
  // Goes by the day's minutes, not by the number of lines read.
  if (program.totals.minutes == 0) lines.push_back(NoCallersLine(program.today_key));
  AddSorted(view.list, std::move(lines));
  view.totals.setText(FromAnsi(TotalsLine(program.totals)));
}

void FillDoorList(const ReportView& view, Program& program) {
  view.list.clear();
  view.header.setText(FromAnsi(kDoorHeader));
  SetReportName(view.list, kDoorReportName, kDoorHeader);
  // The door report has no totals line, so the callers' one must not stay.
  view.totals.clear();
  std::vector<std::string> lines;
  host::Ignore(
      BuildDoorReport(program, [&lines](const std::string& line) { lines.push_back(line); }));
  AddSorted(view.list, std::move(lines));
  view.list.update();
  view.list.setFocus();
}

}  // namespace nv
