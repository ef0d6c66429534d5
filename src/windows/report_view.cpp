#include "windows/report_view.h"

#include <QLabel>
#include <QListWidget>

#include "core/work_files.h"
#include "reports/caller_list.h"
#include "reports/door_report.h"
#include "widgets/ansi_text.h"
#include "widgets/sorted_list.h"

namespace nv {

// Failures to read a tally file leave the list without the file's lines: start-up passes over
// them, and the buttons have never reported them, so their results are dropped here.

void FillCallerList(Form1& f, bool with_mark) {
  f.Panel3D1->setText(FromAnsi(kCallerHeader));
  Program& p = *f.program;
  CloseEveryFile(p);
  std::vector<std::string> lines;
  host::Ignore(ForEachRecord(p.settings.log_path, kCallerFileName, kCallerRecordLength,
                             [&](std::string_view bytes) {
                               lines.push_back(CallerLine(DecodeCaller(bytes), with_mark));
                             }));
  ShowTotals(f, std::move(lines));
}

void ShowTotals(Form1& f, std::vector<std::string> lines) {
  Program& p = *f.program;
  host::Ignore(ComputeDayTotals(p));
  if (p.totals.minutes == 0) lines.push_back(NoCallersLine(p.today_key));
  AddSorted(*f.List1, std::move(lines));
  f.Panel3D2->setText(FromAnsi(TotalsLine(p.totals)));
}

void FillDoorList(Form1& f) {
  f.List1->clear();
  f.Panel3D1->setText(FromAnsi(kDoorHeader));
  f.Panel3D2->clear();
  std::vector<std::string> lines;
  host::Ignore(
      BuildDoorReport(*f.program, [&lines](const std::string& line) { lines.push_back(line); }));
  AddSorted(*f.List1, std::move(lines));
  f.List1->update();
  f.List1->setFocus();
}

}  // namespace nv
