// The period's figures for other tools, for the SysOp (they hold every caller's record, and the
// names tried at failed password checks): JSON Lines, one object per day, and CSV files, one per
// table, both UTF-8.
#pragma once

#include <string>
#include <vector>

#include "trends/period.h"

namespace nv::trends {

// The JSON line of one day of the period, with its caller and door records.
std::string JsonLine(const DayRow& row, const history::Day& day);

struct CsvFile {
  std::string name;
  std::string bytes;
};
std::vector<CsvFile> CsvFiles(const Period& period);

}  // namespace nv::trends
