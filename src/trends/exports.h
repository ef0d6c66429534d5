// The period's figures for other tools: JSON Lines, one object per day, and CSV files, one per
// table, both UTF-8.
#pragma once

#include <string>
#include <vector>

#include "trends/period.h"

namespace nv::trends {

std::string JsonLines(const Period& period);

struct CsvFile {
  std::string name;
  std::string bytes;
};
std::vector<CsvFile> CsvFiles(const Period& period);

}  // namespace nv::trends
