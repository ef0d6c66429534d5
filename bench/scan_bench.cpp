// nvtally_scan_bench LOGDIR M/D/YY [REPEAT]
// Runs the scan of the logs in LOGDIR as the program does at start-up, for the day given, and
// prints the best wall time of REPEAT runs in seconds, the peak resident memory in KiB and the
// records written: "seconds=0.123 peak_kib=4567 callers=12 doors=3".
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/messages.h"
#include "core/program.h"
#include "core/scan.h"
#include "core/tally.h"
#include "core/work_files.h"

namespace {

int Records(const std::string& dir, const char* name, size_t length) {
  int n = 0;
  // -1 for a file that cannot be read, so a broken run does not pass for an empty day.
  if (nv::ForEachRecord(dir, name, length, [&](std::string_view) { ++n; }) != host::IoError::None)
    return -1;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: nvtally_scan_bench LOGDIR M/D/YY [REPEAT]\n");
    return 2;
  }
  const int repeat = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
  nv::ConsoleMessages messages;
  double best = 1e99;
  for (int i = 0; i < repeat; ++i) {
    nv::Program program;
    program.settings.log_path = argv[1];
    program.today_key = argv[2];
    program.messages = &messages;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = nv::ScanActivityLogs(program);
    nv::CloseEveryFile(program);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!ok) return 1;
    best = std::min(best, took.count());
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("seconds=%.3f peak_kib=%ld callers=%d doors=%d\n", best, usage.ru_maxrss,
              Records(argv[1], nv::kCallerFileName, nv::kCallerRecordLength),
              Records(argv[1], nv::kDoorFileName, nv::kDoorRecordLength));
  return 0;
}
