// The door games report: the column header and one line per door game of the day, with the times
// played and the door's share of all door runs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/day_totals.h"
#include "core/tally.h"
#include "platform/host.h"

namespace nv {

inline constexpr char kDoorHeader[] =
    "DOOR GAME NAME                              TIMES PLAYED    PERCENT PLAYED";

// The share in whole percent, worked in single precision and rounded down, as the report has
// always shown it: 53 of 100 gives 52. A total of 0 gives 0.
int DoorShare(int times_played, int64_t total);

// The name in columns 1-52, the count ending in column 56, the share and "%" ending in column 74.
std::string DoorLine(const DoorRecord& record, int64_t total);

// Sets the TG sum of `totals` to the times played of all doors in NVGAMES.DAT, then reads
// the file again and hands over each door's line with the record it was made from, in record
// order. Every open file is closed first. Stops with the error of a failed open or read.
host::IoError BuildDoorReport(
    TallyState& tally, const std::string& log_path, DayTotals& totals,
    const std::function<void(const std::string&, const DoorRecord&)>& each);

}  // namespace nv
