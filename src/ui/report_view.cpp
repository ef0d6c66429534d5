#include "ui/report_view.h"

#include <QLabel>
#include <QListWidget>

#include "reports/caller_list.h"
#include "reports/door_report.h"
#include "ui/ansi_text.h"
#include "ui/sorted_list.h"

namespace nv {

// Failures to read a tally file leave the list as far as it got: start-up passes over them, and
// the buttons have never reported them.

void FillCallerList(Form1& f, bool with_mark) {
  f.Panel3D1->setText(FromAnsi(kCallerHeader));
  Program& p = *f.program;
  CloseEveryFile(p);
  ForEachRecord(p.settings.log_path, kCallerFileName, kCallerRecordLength,
                [&](std::string_view bytes) {
                  AddSorted(*f.List1, CallerLine(DecodeCaller(bytes), with_mark));
                });
  ShowTotals(f);
}

void ShowTotals(Form1& f) {
  Program& p = *f.program;
  ComputeDayTotals(p);
  if (p.totals.minutes == 0) AddSorted(*f.List1, NoCallersLine(p.today_key));
  f.Panel3D2->setText(FromAnsi(TotalsLine(p.totals)));
}

void FillDoorList(Form1& f) {
  f.List1->clear();
  f.Panel3D1->setText(FromAnsi(kDoorHeader));
  f.Panel3D2->clear();
  BuildDoorReport(*f.program, [&f](const std::string& line) { AddSorted(*f.List1, line); });
  f.List1->update();
  f.List1->setFocus();
}

}  // namespace nv
