// The windows of nvtally as a library of their own, which nvtally loads for an interactive
// start only.
#include "windows/interactive.h"
#include "windows_library.h"

extern "C" __attribute__((visibility("default"))) int nvtally_run_interactive(
    int argc, char** argv, nv::Program* program) {
  return nv::RunInteractive(argc, argv, *program);
}
