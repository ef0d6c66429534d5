// nvtally: with the argument text OUTPUT a batch run that needs no display; otherwise the
// SysOp's windows.
#include <cstdio>
#include <string>

#include "core/program.h"
#include "core/startup.h"
#include "core/usage.h"
#include "platform/host.h"
#include "reports/batch_run.h"

#if defined(NVTALLY_WINDOWS_LIBRARY)
#include "windows_library.h"
#elif defined(NVTALLY_HAS_UI)
#include "windows/interactive.h"
#endif

namespace {

constexpr char kUsage[] =
    "usage: nvtally           the SysOp's windows: the setup dialog at the first start, the\n"
    "                         trim of the logs once a day, then today's callers\n"
    "       nvtally OUTPUT    the batch run for a scheduler: tallies today's sessions, writes\n"
    "                         the ANSI and the HTML bulletin and ends; needs no display and\n"
    "                         never trims the logs\n"
    "       nvtally --help | -h | /? | --version\n"
    "\n"
    "The argument text counts as a whole: OUTPUT in any case is the batch run; OUTPUT with\n"
    "blanks around it, or any other text, opens the windows, and the logs are trimmed.\n"
    "\n"
    "NVTALLY.INI, the seven lines of the configuration, is looked for in the directory that\n"
    "NVTALLY_DIR names (the launchers that nvtally-instance makes set it); when it is not set,\n"
    "for a program installed by the package in $XDG_CONFIG_HOME/nvtally (~/.config/nvtally),\n"
    "otherwise beside the program.\n";

// The same table stands in the manual page and the README.
constexpr nv::ExitStatusRow kExitStatuses[] = {
    {nv::kExitOk, "the run did its job"},
    {nv::kExitParserFailure,
     "the log scan reported a failure, or a tally file could not be written: no bulletin was "
     "replaced"},
    {nv::kExitBulletinFailure, "the bulletin run stopped: a bulletin or NVUSERS.DAT failed"},
    {nv::kExitNoConfiguration, "no usable NVTALLY.INI: none, unreadable, or line 4 empty"},
    {nv::kExitNoDisplay, "no display to show the windows on, or a build without windows"},
    {nv::kExitRunLockHeld, "another batch run held the tally files after a minute's wait"},
    {nv::kExitNoLogList, "the log list NVTALLY.ACT is missing or unreadable: nothing was read"},
    {nv::kExitSomeLogsUnread, "some listed logs could not be read: the bulletins show the rest"},
};

}  // namespace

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
  program.argument_text = host::ArgumentText(argc, argv);
  // Asked before anything else, so that an answer touches no file and opens no window.
  if (nv::AnswerInfo(nv::AskedForInfo(program.argument_text), "nvtally", kUsage, kExitStatuses)) {
    return nv::kExitOk;
  }
  program.program_dir = host::ProgramDirectory();
  program.install_dir = host::ExecutableDirectory();

  if (nv::BatchTest(program.argument_text)) {
    // Started by a BBS event's batch file or a scheduler: its messages go where they can be read.
    host::UseParentConsole();
    host::PrepareStandardStreams();
    return nv::RunBatch(program);
  }

#if defined(NVTALLY_WINDOWS_LIBRARY)
  return RunWindowsLibrary(argc, argv, program);
#elif defined(NVTALLY_HAS_UI)
  return nv::RunInteractive(argc, argv, program);
#else
  // Nothing here can show the windows, whatever NVTALLY.INI holds.
  std::fprintf(stderr, "nvtally: this build has no windows; run it as \"nvtally OUTPUT\"\n");
  return nv::kExitNoDisplay;
#endif
}
