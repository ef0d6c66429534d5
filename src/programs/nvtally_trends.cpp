// nvtally-trends: every day the logs still hold, at a glance. A companion of nvtally that reads
// the same NVTALLY.INI and logs, and changes nothing of theirs.
#include <cstdio>

#include "platform/host.h"
#include "trends/cli.h"

int main(int argc, char** argv) {
  host::PrepareStandardStreams();
  nv::trends::TrendsRun run;
  run.program_dir = host::ProgramDirectory();
  run.today = host::Today();
  for (int i = 1; i < argc; ++i) run.args.emplace_back(argv[i]);
  run.say = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  bool meter_shown = false;
  if (host::StandardErrorIsTerminal()) {
    run.progress = [&](const std::string& log, size_t index, size_t count, double part) {
      std::fprintf(stderr, "\rreading %s (%zu of %zu) %3d%%   ", log.c_str(), index + 1, count,
                   static_cast<int>(part * 100));
      meter_shown = true;
    };
  }
  const int status = nv::trends::RunTrends(run);
  if (meter_shown) std::fprintf(stderr, "\r%60s\r", "");
  return status;
}
