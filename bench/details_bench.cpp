// nvtally_details_bench LOGDIR M/D/YY NAME [REPEAT]
// Runs the caller details request for NAME over the logs in LOGDIR, for the day given, from the
// request to the lines handed to the viewer, and prints the best wall time of REPEAT runs, the
// peak resident memory and the lines handed over: "seconds=0.123 peak_kib=4567 lines=12".
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/messages.h"
#include "core/program.h"
#include "core/text.h"
#include "viewers/caller_details.h"
#include "viewers/viewer.h"

namespace {

// Counts what it is given, as the window would take it, and keeps nothing.
struct CountingViewer : nv::Viewer {
  size_t lines = 0;
  size_t bytes = 0;
  void SetCaption(std::string_view) override {}
  void SetHeader(std::string_view) override {}
  void SetButtonCaption(std::string_view) override {}
  void AddLine(std::string_view line) override {
    ++lines;
    bytes += line.size();
  }
  void EmptyList() override { lines = bytes = 0; }
  void Show() override {}
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: nvtally_details_bench LOGDIR M/D/YY NAME [REPEAT]\n");
    return 2;
  }
  const int repeat = argc > 4 ? std::max(1, std::atoi(argv[4])) : 1;
  // A caller line of the main window's list for the name.
  const std::string line = "10:00 " + nv::PadRight(argv[3], 25) + "SOMEWHERE";
  nv::ConsoleMessages messages;
  double best = 1e99;
  size_t lines = 0;
  for (int i = 0; i < repeat; ++i) {
    nv::Program program;
    program.settings.log_path = argv[1];
    program.today_key = argv[2];
    program.messages = &messages;
    CountingViewer viewer;
    const auto start = std::chrono::steady_clock::now();
    nv::OpenCallerDetails(ReadingOf(program), program.tally, viewer, line,
                          nv::DetailsTrigger::DoubleClick);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
    lines = viewer.lines;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("seconds=%.3f peak_kib=%ld lines=%zu\n", best, usage.ru_maxrss, lines);
  return 0;
}
