// The bulletins that follow the board (nvtally-live): at each look, what the BBS appended to the
// listed logs is read as a following window reads it, the day is tallied afresh in memory, and
// each bulletin whose text changed is replaced whole, byte for byte what "nvtally OUTPUT" would
// write at that moment. No tally file is written and no run lock taken, so the batch run and the
// windows work beside it.
#pragma once

#include <string>
#include <vector>

#include "core/follow.h"
#include "core/program.h"
#include "reports/batch_run.h"

namespace nv {

struct LiveBulletins {
  FollowedBoard board;
  BulletinTexts texts;    // made from the last reading that found a change
  BulletinTexts written;  // what stands in each bulletin's place, as far as this run knows
  bool made = false;      // `texts` holds the board as last read
};

// What one look at the board came to.
struct LiveLook {
  bool changed = false;               // the reading found something the tally counts differently
  std::vector<std::string> replaced;  // "ANSI bulletin", "HTML bulletin", in the order written
  // What keeps the bulletins from holding the whole board now, one line each (an unread log, a
  // bulletin that cannot be written), in the batch run's words.
  std::vector<std::string> troubles;
  int status = 0;  // the exit status "nvtally OUTPUT" would give at this moment
};

// One look: `program` holds the settings, its tally kept in memory (KeepTallyInMemory). A log
// list that cannot be read leaves the bulletins as they were, as the batch run does; a bulletin
// that could not be written is tried again at the next look.
LiveLook LookAndWrite(Program& program, LiveBulletins& live);

}  // namespace nv
