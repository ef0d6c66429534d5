// Runs the log trimmer once over a log directory, as an interactive start on a given day would,
// for the trim benchmark. Usage: trim_driver LOGDIR YEAR MONTH DAY TRIMDAYS
#include <cstdio>
#include <cstdlib>

#include "core/messages.h"
#include "core/program.h"
#include "core/today_key.h"
#include "maintenance/trim_logs.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: trim_driver LOGDIR YEAR MONTH DAY TRIMDAYS\n");
    return 2;
  }
  nv::ConsoleMessages messages;
  nv::Program program;
  program.program_dir = argv[1];  // NVTALLY.INI's, and so the history's, directory
  program.settings.log_path = argv[1];
  program.today = host::Date{std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4])};
  program.today_key = nv::MakeDateKey(program.today);
  program.settings.trim_days = argv[5];
  program.messages = &messages;
  nv::TrimLogs(program, {});
  return 0;
}
