#include "reports/door_report.h"

#include <cmath>

#include "core/text.h"
#include "core/work_files.h"

namespace nv {

int DoorShare(int times_played, int64_t total) {
  if (total == 0) return 0;  // only a damaged file has doors played 0 times in all
  // Each step held as a single, so the rounding is that of the report's first version.
  const float quotient = static_cast<float>(times_played) / static_cast<float>(total);
  const float percent = quotient * 100.0f;
  return static_cast<int>(std::floor(percent));
}

std::string DoorLine(const DoorRecord& record, int64_t total) {
  std::string line = PadRight(Trim(record.door_name), 52);
  line += PadLeft(std::to_string(record.times_played), 4);
  line += PadLeft(std::to_string(DoorShare(record.times_played, total)) + "%", 18);
  return line;
}

host::IoError BuildDoorReport(
    TallyState& tally, const std::string& log_path, DayTotals& totals,
    const std::function<void(const std::string&, const DoorRecord&)>& each) {
  int64_t& total = totals.doors;
  total = 0;
  CloseEveryFile(tally);
  host::IoError err =
      ForEachRecord(log_path, kDoorFileName, kDoorRecordLength,
                    [&total](std::string_view bytes) { total += DecodeDoor(bytes).times_played; });
  if (err != host::IoError::None) return err;

  CloseEveryFile(tally);
  const int64_t tg = total;
  return ForEachRecord(log_path, kDoorFileName, kDoorRecordLength, [&](std::string_view bytes) {
    const DoorRecord door = DecodeDoor(bytes);
    each(DoorLine(door, tg), door);
  });
}

}  // namespace nv
