// nvtally: with the argument text OUTPUT a batch run that needs no display; otherwise the
// SysOp's windows.
#include <cstdio>
#include <string>

#include "core/program.h"
#include "core/startup.h"
#include "platform/host.h"
#include "reports/batch_run.h"

#if defined(NVTALLY_WINDOWS_LIBRARY)
#include "windows_library.h"
#elif defined(NVTALLY_HAS_UI)
#include "windows/interactive.h"
#endif

#if defined(NVTALLY_WINDOWS_LIBRARY)
// The windows and the toolkit are loaded for an interactive start only: a batch run, the BBS's
// event every few minutes, spends nothing on them.
static int RunWindowsLibrary(int argc, char** argv, nv::Program& program) {
  std::string error;
  const auto entry = reinterpret_cast<nv::WindowsLibraryEntry>(
      host::OwnLibraryFunction(NVTALLY_WINDOWS_LIBRARY, nv::kWindowsLibraryEntry, error));
  if (!entry) {
    std::fprintf(stderr,
                 "nvtally: the windows cannot be loaded (%s); run it as \"nvtally OUTPUT\" for "
                 "the bulletins\n",
                 error.c_str());
    return nv::kExitNoDisplay;
  }
  return entry(argc, argv, &program);
}
#endif

int main(int argc, char** argv) {
  nv::Program program;
  program.program_dir = host::ProgramDirectory();
  program.install_dir = host::ExecutableDirectory();
  program.argument_text = host::ArgumentText(argc, argv);

  if (nv::BatchTest(program.argument_text)) {
    // Started by a BBS event's batch file or a scheduler: its messages go where they can be read.
    host::UseParentConsole();
    return nv::RunBatch(program);
  }

#if defined(NVTALLY_WINDOWS_LIBRARY)
  return RunWindowsLibrary(argc, argv, program);
#elif defined(NVTALLY_HAS_UI)
  return nv::RunInteractive(argc, argv, program);
#else
  std::fprintf(stderr, "nvtally: this build has no windows; run it as \"nvtally OUTPUT\"\n");
  return nv::kExitNoConfiguration;
#endif
}
