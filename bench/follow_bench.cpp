// nvtally_follow_bench LOGDIR M/D/YY [IDLE_SECONDS]
// A following window's costs on the logs in LOGDIR, for the day given: a fresh start's scan and
// fill of the caller list, beside an update after 10 lines appended to the last log, the list's
// refill included (best of ten each), then the processor time that following takes over
// IDLE_SECONDS while nothing is written (the poll and the notifications):
// "fresh_seconds=1.2 update_seconds=0.004 ratio=300 idle_cpu_percent=0.01".
// The last log grows by the lines it appends.
#include <sys/resource.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/follow.h"
#include "core/program.h"
#include "core/scan.h"
#include "windows/log_follower.h"
#include "windows/report_view.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: nvtally_follow_bench LOGDIR M/D/YY [IDLE_SECONDS]\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::string dir = argv[1];
  const std::string key = argv[2];
  const int idle = argc > 3 ? std::atoi(argv[3]) : 0;
  QLabel header, totals;
  QListWidget list;
  const nv::ReportView view{header, list, totals};
  nv::Program program;
  program.settings.log_path = dir;
  program.today_key = key;

  double fresh = 1e99;
  for (int i = 0; i < 3; ++i) {
    const auto start = Clock::now();
    if (!nv::ScanActivityLogs(program)) return 1;
    list.clear();
    nv::FillCallerList(view, program, true);
    fresh = std::min(fresh, Seconds(start));
  }

  // The board's day is the clock's: the bench follows today's logs, as the window does.
  nv::FollowedBoard board;
  nv::ReadBoard(board, dir, program.log_waits);
  if (board.today_key != key) {
    std::fprintf(stderr, "nvtally_follow_bench: the logs' day must be today (%s)\n",
                 board.today_key.c_str());
    return 2;
  }
  const std::string last_log = board.listed.back().path;
  double update = 1e99;
  for (int i = 0; i < 10; ++i) {
    {
      std::ofstream log(last_log, std::ios::binary | std::ios::app);
      log << "23:58 BENCH CALLER " << i << " [1] - SPRINGFIELD on " << key << "\r\n";
      for (int line = 0; line < 8; ++line) log << "23:58 Wrote message\r\n";
      log << std::string(40, '-') << "\r\n";
    }
    const auto start = Clock::now();
    nv::ReadBoard(board, dir, program.log_waits);
    nv::TallyBoard(board, program);
    list.clear();
    nv::FillCallerList(view, program, true);
    update = std::min(update, Seconds(start));
  }
  std::printf("fresh_seconds=%.4f update_seconds=%.5f ratio=%.0f callers=%d", fresh, update,
              fresh / update, list.count());
  if (idle > 0) {
    nv::LogFollower follower(program, {}, {});
    follower.SetFollowing(true);
    // The first reading goes through every log; the idle time is measured after it.
    QTimer::singleShot(5000, &app, [] { QCoreApplication::exit(0); });
    app.exec();
    const double cpu = CpuSeconds();
    const auto start = Clock::now();
    QTimer::singleShot(idle * 1000, &app, [] { QCoreApplication::exit(0); });
    app.exec();
    std::printf(" idle_cpu_percent=%.4f", 100.0 * (CpuSeconds() - cpu) / Seconds(start));
  }
  std::printf("\n");
  return 0;
}
