// nvtally-trends: every day the logs still hold, at a glance. A companion of nvtally that reads
// the same NVTALLY.INI and logs, and changes nothing of theirs.
#include <cstdio>
#include <ctime>

#include "platform/host.h"
#include "trends/cli.h"

int main(int argc, char** argv) {
  host::PrepareStandardStreams();
  nv::trends::TrendsRun run;
  for (int i = 1; i < argc; ++i) run.args.emplace_back(argv[i]);
  // Answered before the program's directory is looked for, which a package's program makes.
  if (nv::AnswerInfo(nv::trends::AskedForTrendsInfo(run.args), "nvtally-trends",
                     nv::trends::kTrendsUsageText, nv::trends::TrendsExitStatuses())) {
    return nv::trends::kTrendsOk;
  }
  run.program_dir = host::ProgramDirectory();
  run.today = host::Today();
  const std::time_t now = std::time(nullptr);
  char made_at[32] = "";
  if (const std::tm* local = std::localtime(&now)) {
    std::strftime(made_at, sizeof made_at, "%Y-%m-%d %H:%M", local);
  }
  run.made_at = made_at;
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
