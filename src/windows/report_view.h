// The reports in the main window's list and panels: the caller list with its totals, and the door
// games report.
#pragma once

#include <string>
#include <vector>

#include "windows/main_window.h"

namespace nv {

// The caller header, a line for each caller record (with the client mark when asked) and the
// totals; the list is not cleared first.
void FillCallerList(MainWindow& form, bool with_mark);
// The day's sums; `lines`, with the no-callers line when no minutes were counted, into the list;
// the totals line.
void ShowTotals(MainWindow& form, std::vector<std::string> lines);
// The door header, a line for each door game, an empty totals panel; the list is replaced.
void FillDoorList(MainWindow& form);

}  // namespace nv
