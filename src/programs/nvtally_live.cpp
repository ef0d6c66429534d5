// nvtally-live: the bulletins kept up to date while the BBS writes its logs, without windows.
#include <cstdio>

#include "platform/host.h"
#include "reports/live_program.h"

int main(int argc, char** argv) {
  // Its lines reach a console in the console's own code page, and a redirection as on Linux.
  host::PrepareStandardStreams();
  std::vector<std::string> args(argv + 1, argv + argc);
  const nv::LiveOptions options = nv::ParseLiveOptions(args);
  if (!options.bad.empty()) {
    std::fprintf(stderr, "nvtally-live: unknown option \"%s\" (--help tells the options)\n",
                 options.bad.c_str());
    return nv::kLiveUsage;
  }
  if (nv::AnswerInfo(options.info, "nvtally-live", nv::kLiveUsageText, nv::LiveExitStatuses())) {
    return 0;
  }

  nv::Program program;
  program.program_dir = host::ProgramDirectory();
  program.install_dir = host::ExecutableDirectory();
  nv::LiveReporter report;
  // A service manager's journal gets each line as it comes, not when a buffer fills.
  report.say = [verbose = options.verbose](const std::string& line) {
    if (!verbose) return;
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  };
  report.complain = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  return nv::RunLiveProgram(program, options, report);
}
