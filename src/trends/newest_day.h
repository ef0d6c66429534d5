// A guess of the newest day a log holds, from its last bytes alone, so that the period ending on
// the newest day is known before the reading reaches it.
#pragma once

#include "platform/host.h"

namespace nv::trends {

// The DayNumber of the newest day whose key stands in a header line among the last bytes of
// `file` (of `size` bytes), or -1 when none does there. That is the log's newest day when its
// lines are in time order; the reading checks it.
long long NewestNearEnd(host::File& file, uint64_t size, const host::Date& around);

}  // namespace nv::trends
