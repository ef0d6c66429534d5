#include "reports/batch_run.h"

#include <cstdio>

#include "core/startup.h"

namespace nv {

int RunBatch(Program& program) {
  ConsoleMessages console;
  program.messages = &console;
  StartUpSteps steps;
  steps.show_setup_dialog = [](Program& p) {
    std::fprintf(stderr,
                 "nvtally: no %s in %s; start nvtally once without arguments to set it up\n",
                 kConfigFileName, p.program_dir.c_str());
    return false;
  };
  return RunStartUp(program, steps).value_or(kExitOk);
}

}  // namespace nv
