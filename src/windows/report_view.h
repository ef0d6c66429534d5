// The reports in the main window's list and panels: the caller list with its totals, and the door
// games report.
#pragma once

#include <string_view>

#include "core/program.h"

class QLabel;
class QListWidget;

namespace nv {

inline constexpr char kCallerReportName[] = "Today's callers";
inline constexpr char kDoorReportName[] = "Today's door games";

// A screen reader names the list by the report it shows and hears the header's columns as its
// description, as the header panel is no label of the list.
void SetReportName(QListWidget& list, const char* name, std::string_view header);

// The widgets a report fills.
struct ReportView {
  QLabel& header;
  QListWidget& list;
  QLabel& totals;
};

// The caller header, a line for each caller record (with the client mark when asked), the day's
// sums, with the no-callers line when no minutes were counted, and the totals line; the list is
// not cleared first.
void FillCallerList(const ReportView& view, Program& program, bool with_mark);
// The door header, a line for each door game, an empty totals panel; the list is replaced.
void FillDoorList(const ReportView& view, Program& program);

}  // namespace nv
