// nvtally_bulletin_bench DIR [CALLERS]
// The bulletin run alone, after a scan that left CALLERS records (32,767 unless given) in
// DIR/NVUSERS.DAT: the day's sums and both bulletins, written to DIR/NVTALLY.BBS and
// DIR/NVTALLY.HTM. Prints the best wall time of five runs and the peak memory, and leaves the
// bulletins for a comparison with copying them: "seconds=0.05 peak_kib=9000 bytes=8000000".
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/program.h"
#include "core/tally.h"
#include "core/work_files.h"
#include "reports/batch_run.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: nvtally_bulletin_bench DIR [CALLERS]\n");
    return 2;
  }
  const std::string dir = argv[1];
  const int callers = argc > 2 ? std::clamp(std::atoi(argv[2]), 1, nv::kMaxRecords) : 32767;
  std::string tally;
  for (int i = 0; i < callers; ++i) {
    nv::CallerRecord r;
    r.caller_name = nv::FixedText("CALLER " + std::to_string(i), 24);
    r.calling_from = nv::FixedText(i % 5 ? "SPRINGFIELD, IL" : "A&B <LOCAL>", 24);
    r.first_time = "10:15";
    r.minutes = static_cast<int16_t>(i % 90);
    r.calls = 1;
    tally += nv::EncodeCaller(r);
  }
  double best = 1e99;
  for (int run = 0; run < 5; ++run) {
    // The run deletes the tally it has reported; each run gets it anew, untimed.
    std::ofstream(dir + "/" + nv::kCallerFileName, std::ios::binary) << tally;
    nv::Program program;
    program.settings.log_path = dir;
    program.settings.bbs_name = "Bench BBS";
    program.settings.ansi_bulletin_path = dir + "/NVTALLY.BBS";
    program.settings.html_bulletin_path = dir + "/NVTALLY.HTM";
    program.today_key = "3/20/97";
    const auto start = std::chrono::steady_clock::now();
    if (const auto failure = nv::RunBulletins(program)) {
      std::fprintf(stderr, "%s\n", nv::FailureLine(*failure).c_str());
      return 1;
    }
    best = std::min(
        best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto bytes = std::filesystem::file_size(dir + "/NVTALLY.BBS") +
                     std::filesystem::file_size(dir + "/NVTALLY.HTM");
  std::printf("seconds=%.4f peak_kib=%ld bytes=%llu\n", best, usage.ru_maxrss,
              static_cast<unsigned long long>(bytes));
  return 0;
}
