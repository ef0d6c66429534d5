// nvtally_live_update_bench LOGDIR M/D/YY
// The parts of nvtally-live's look after 10 appended lines, on a board in LOGDIR (its
// NVTALLY.INI beside the logs) for the day M/D/YY, in CPU time of this process: the reading
// (ReadBoard), the tally (TallyBoard, in memory), the bulletins made and written. Each of three
// rounds appends 10 lines to one log under the whole-file lock, as a node does, then looks.
// Prints "round=1 read_ms=0.12 tally_ms=1.9 make_ms=0.3 write_ms=0.2 bytes=363362".
#include <time.h>

#include <cstdio>
#include <string>

#include "core/follow.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/tally.h"
#include "core/today_key.h"
#include "platform/host.h"
#include "reports/batch_run.h"

namespace {

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

bool AppendLocked(const std::string& path, const std::string& bytes) {
  host::File log;
  return host::Open(path, host::OpenMode::Append, log) == host::IoError::None &&
         host::LockWholeWaiting(log) == host::IoError::None &&
         host::Write(log, bytes.data(), bytes.size()) == host::IoError::None;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: nvtally_live_update_bench LOGDIR M/D/YY\n");
    return 2;
  }
  const std::string dir = argv[1];
  int month = 0, day = 0, year = 0;
  if (std::sscanf(argv[2], "%d/%d/%d", &month, &day, &year) != 3) return 2;
  static host::Date today{year < 80 ? 2000 + year : 1900 + year, month, day};
  host::SetClock([] { return today; });

  nv::ConsoleMessages console;
  nv::Program program;
  program.program_dir = dir;
  program.messages = &console;
  program.settings = nv::LoadSettings(dir, nullptr);
  nv::KeepTallyInMemory(program.tally);
  nv::FollowedBoard board;
  nv::BulletinTexts texts, written;
  nv::ReadBoard(board, program.settings.log_path, program.log_waits);
  (void)nv::TallyBoard(board, program);
  (void)nv::MakeBulletinTexts(program, texts);
  (void)nv::WriteBulletinTexts(program.settings, texts, &written);

  for (int round = 1; round <= 3; ++round) {
    std::string lines = "23:1" + std::to_string(round) + " Wrote message\r\n";
    for (int n = 0; n < 9; ++n) lines += "23:1" + std::to_string(round) + " Read message\r\n";
    if (!AppendLocked(board.listed.at(0).path, lines)) return 1;
    const double start = CpuMs();
    nv::ReadBoard(board, program.settings.log_path, program.log_waits);
    const double read = CpuMs();
    const bool tallied = nv::TallyBoard(board, program).written;
    const double tally = CpuMs();
    const bool made = !nv::MakeBulletinTexts(program, texts);
    const double make = CpuMs();
    const bool wrote = !nv::WriteBulletinTexts(program.settings, texts, &written);
    const double write = CpuMs();
    if (!board.changed || !tallied || !made || !wrote) return 1;
    std::printf("round=%d read_ms=%.3f tally_ms=%.3f make_ms=%.3f write_ms=%.3f bytes=%zu\n", round,
                read - start, tally - read, make - tally, write - make,
                texts.ansi.value_or("").size() + texts.html.value_or("").size());
  }
  return 0;
}
