/*
 * Opens no window: it prints a notice to standard error and returns kExitNoConfiguration.
 */
#include "ui/interactive.h"

#include <cstdio>

#include "core/startup.h"

namespace nv {

int RunInteractive(int, char**, Program&) {
  std::fprintf(stderr, "nvtally: the windows are not built yet; run it as \"nvtally OUTPUT\"\n");
  return kExitNoConfiguration;
}

}  // namespace nv
