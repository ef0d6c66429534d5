// A fault seam for as long as a scope lasts: the host's calls that change a file ask `seam`
// until the scope ends, however the test leaves it (a failed ASSERT returns early), so no seam
// outlives its test and fails the next one.
#pragma once

#include "platform/host.h"

namespace nvtest {

class ScopedFaultSeam {
 public:
  explicit ScopedFaultSeam(host::FaultSeam seam) { host::SetFaultSeam(seam); }
  ~ScopedFaultSeam() { host::SetFaultSeam(nullptr); }
  ScopedFaultSeam(const ScopedFaultSeam&) = delete;
  ScopedFaultSeam& operator=(const ScopedFaultSeam&) = delete;
};

}  // namespace nvtest
