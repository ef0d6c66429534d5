// How many processors the process may run on: its affinity mask, which follows taskset and a
// container's CPU set (sched_getaffinity is Linux's).
#include <sched.h>

#include <algorithm>

#include "platform/host.h"

namespace host {

unsigned UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) != 0) return 1;
  return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
}

}  // namespace host
