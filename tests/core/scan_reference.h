// A deliberately plain scan of the activity logs, kept as the yardstick of the fast one. It reads
// every line, makes every test in the written order, and looks callers and doors up by reading
// the whole record file from disk each time. It shares no code with the program: it has its own
// line reading, text rules and record layout, so a fault in either shows as a difference.
//
// The two rules it shares with the program on purpose: it starts from empty tally files, and a
// tally file never grows past 32767 records (a new name beyond is not added, nothing is written
// for it).
#pragma once

#include <string>

namespace nvref {

struct ReferenceRun {
  std::string log_dir;    // holds NVTALLY.ACT and the logs it names
  std::string tally_dir;  // where NVUSERS.DAT and NVGAMES.DAT are written
  std::string today_key;
  std::string default_from;
  // NVGAMES.DAT cannot be opened: the scan ends where it would first look a door up, with what
  // it wrote up to there left in NVUSERS.DAT.
  bool door_file_fails = false;
};

void ReferenceScan(const ReferenceRun& run);

}  // namespace nvref
