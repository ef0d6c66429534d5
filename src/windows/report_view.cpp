/*
 * Fills the main window's header, list and totals panel with one of two reports, callers or door
 * games. Both collect their rows in a local vector while the records are read, then hand them to
 * the sorted list in one go. The callers' fill adds to what the list already holds, while the door
 * games' fill clears it first.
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
  std::vector<ListRow> rows;
  host::Ignore(ForEachRecord(
      program.settings.log_path, kCallerFileName, kCallerRecordLength, [&](std::string_view bytes) {
        const CallerRecord caller = DecodeCaller(bytes);
        // The name is copied into a string of its own because the decoded record is gone when the
        // callback returns, while the row is kept until the reading ends.
        rows.emplace_back(CallerLine(caller, with_mark), std::string(Trim(caller.caller_name)));
      }));
  // This must come before the next steps, as the no-callers test and the totals line both read
  // program.totals.
  host::Ignore(ComputeDayTotals(program.tally, program.settings.log_path, program.totals));
  // The test is on minutes, not on rows: callers whose minutes add up to 0 keep their lines and
  // this one joins them.
  if (program.totals.minutes == 0) rows.emplace_back(NoCallersLine(program.today_key));
  AddSorted(view.list, std::move(rows));
  view.totals.setText(FromAnsi(TotalsLine(program.totals)));
}

void FillDoorList(const ReportView& view, Program& program) {
  view.list.clear();
  view.header.setText(FromAnsi(kDoorHeader));
  SetReportName(view.list, kDoorReportName, kDoorHeader);
  view.totals.clear();
  std::vector<ListRow> rows;
  host::Ignore(BuildDoorReport(program.tally, program.settings.log_path, program.totals,
                               [&rows](const std::string& line, const DoorRecord& door) {
                                 rows.emplace_back(line, std::string(Trim(door.door_name)));
                               }));
  AddSorted(view.list, std::move(rows));
  view.list.update();
  view.list.setFocus();
}

}  // namespace nv
