// A nightly run reads what the logs gained since the last run: each log's reading goes on from
// where the last one left a point to go on from, stored in the history. The point lies before
// every line of the days the next run may find changed (today's, and yesterday's while a session
// of it may still be open), so those days are read whole again; every earlier day comes from the
// history. A log is checked as the follower checks one before it goes on: the same file, the
// same rewrite mark (or one that a trim changed by cutting its start, which moves the point back
// by the bytes cut), and the bytes from the point on as they were. A log that fails is read whole.
#pragma once

#include <string>
#include <vector>

#include "core/settings.h"
#include "history/history_file.h"
#include "trends/day_scan.h"

namespace nv::trends {

// Where this run's reading may go on from.
ReadingStart StartFrom(const Settings& settings, const std::vector<history::LogReading>& readings,
                       const std::vector<history::TrimCut>& cuts);

// ScanAllDays, going on from where the history's last reading left each log when `history` is
// there to tell.
DayScan ScanGoingOn(const Settings& settings, history::HistoryFile* history,
                    const host::Date& around, DaySink& sink, const Progress& progress = {});

// Where the next run's reading may go on from, after `scan`.
std::vector<history::LogReading> NextReadings(const Settings& settings, const DayScan& scan);

}  // namespace nv::trends
