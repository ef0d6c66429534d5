// nvtally-trim: the daily trim of the logs without windows, for a scheduler.
#include <cstdio>

#include "core/run_lock.h"
#include "maintenance/trim_program.h"
#include "platform/host.h"

int main(int argc, char** argv) {
  // Its lines reach a console in the console's own code page, and a redirection as on Linux.
  host::PrepareStandardStreams();
  std::vector<std::string> args(argv + 1, argv + argc);
  const nv::TrimOptions options = nv::ParseTrimOptions(args);
  if (!options.bad.empty()) {
    std::fprintf(stderr, "nvtally-trim: unknown option \"%s\" (--help tells the options)\n",
                 options.bad.c_str());
    return nv::kTrimUsage;
  }
  if (nv::AnswerInfo(options.info, "nvtally-trim", nv::kTrimUsageText, nv::TrimExitStatuses())) {
    return nv::kTrimOk;
  }

  nv::Program program;
  program.program_dir = host::ProgramDirectory();
  program.install_dir = host::ExecutableDirectory();
  nv::TrimReporter report;
  report.say = [verbose = options.verbose](const std::string& line) {
    if (verbose) std::printf("%s\n", line.c_str());
  };
  report.complain = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  return nv::RunTrimProgram(program, report, nv::kRunLockWait);
}
