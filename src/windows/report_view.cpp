#include "windows/report_view.h"

#include <QLabel>
#include <QListWidget>

#include "reports/caller_list.h"
#include "reports/door_report.h"
#include "widgets/ansi_text.h"
#include "widgets/sorted_list.h"

namespace nv {

// Failures to read a tally file leave the list without the file's lines: start-up passes over
// them, and the buttons have never reported them.

void FillCallerList(MainWindow& f, bool with_mark) {
  f.headerPanel->setText(FromAnsi(kCallerHeader));
  Program& p = *f.program;
  CloseEveryFile(p);
  std::vector<std::string> lines;
  ForEachRecord(
      p.settings.log_path, kCallerFileName, kCallerRecordLength,
      [&](std::string_view bytes) { lines.push_back(CallerLine(DecodeCaller(bytes), with_mark)); });
  ShowTotals(f, std::move(lines));
}

void ShowTotals(MainWindow& f, std::vector<std::string> lines) {
  Program& p = *f.program;
  ComputeDayTotals(p);
  if (p.totals.minutes == 0) lines.push_back(NoCallersLine(p.today_key));
  AddSorted(*f.callerList, std::move(lines));
  f.totalsPanel->setText(FromAnsi(TotalsLine(p.totals)));
}

void FillDoorList(MainWindow& f) {
  f.callerList->clear();
  f.headerPanel->setText(FromAnsi(kDoorHeader));
  f.totalsPanel->clear();
  std::vector<std::string> lines;
  BuildDoorReport(*f.program, [&lines](const std::string& line) { lines.push_back(line); });
  AddSorted(*f.callerList, std::move(lines));
  f.callerList->update();
  f.callerList->setFocus();
}

}  // namespace nv
