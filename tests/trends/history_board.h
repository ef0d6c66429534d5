// A generated board for the tests of the history through the trim: its figures, every day's
// JSON line and the period's CSV files, from the logs alone or with the history beside them, and
// its trim.
#pragma once

#include <map>
#include <ostream>
#include <string>

#include "history/history_file.h"
#include "maintenance/trim_logs.h"

namespace nvtest {

inline constexpr host::Date kBoardToday{2026, 12, 31};

struct Figures {
  std::map<std::string, std::string> days;  // by date
  std::string csv;
  bool operator==(const Figures&) const = default;
};
// Shown as the lines that differ, when a comparison fails.
void PrintTo(const Figures& f, std::ostream* out);

// Three nodes, twelve days to kBoardToday, hostile lines among them unless `hostile` is false; no
// history, and the last trim the day before.
void MakeBoard(const std::string& dir, bool hostile = true);
// From the logs, and from `history` beside them when it is given.
Figures Read(const std::string& dir, nv::history::HistoryFile* history);
// As a trends run reads them, with the history; `store`: the run stores what it reads.
Figures ReadWithHistory(const std::string& dir, bool store);
// The day's trim, keeping 5 days.
nv::TrimResult Trim(const std::string& dir);

}  // namespace nvtest
