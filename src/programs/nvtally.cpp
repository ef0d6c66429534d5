// nvtally: with the argument text OUTPUT a batch run that needs no display; otherwise the
// SysOp's windows.
#include <cstdio>

#include "core/program.h"
#include "core/startup.h"
#include "platform/host.h"
#include "reports/batch_run.h"

#if defined(NVTALLY_HAS_UI)
#include "windows/interactive.h"
#endif

int main(int argc, char** argv) {
  nv::Program program;
  program.program_dir = host::ProgramDirectory();
  program.install_dir = host::ExecutableDirectory();
  program.argument_text = host::ArgumentText(argc, argv);

  if (nv::BatchTest(program.argument_text)) {
    // Started by a BBS event's batch file or a scheduler: its messages go where they can be read.
    host::UseParentConsole();
    host::PrepareStandardStreams();
    return nv::RunBatch(program);
  }

#if defined(NVTALLY_HAS_UI)
  return nv::RunInteractive(argc, argv, program);
#else
  std::fprintf(stderr, "nvtally: this build has no windows; run it as \"nvtally OUTPUT\"\n");
  return nv::kExitNoConfiguration;
#endif
}
