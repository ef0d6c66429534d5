#include "core/run_lock.h"

#include <thread>

#include "core/program.h"
#include "core/work_files.h"

namespace nv {

namespace {

constexpr uint64_t kTallySlot = 0;
constexpr uint64_t kWindowsSlot = 1;
constexpr uint64_t kBulletinSlot = 2;

}  // namespace

RunLock TakeRunLock(Program& program, bool batch, std::chrono::milliseconds bound) {
  host::File& lock = program.run_lock;
  if (host::Open(LogDir(program.settings.log_path).RunLock(), host::OpenMode::ReadWrite, lock) !=
      host::IoError::None) {
    return RunLock::Own;
  }
  // A second window of the program is let through: it waits for the tally files like a batch run.
  // The windows' slot only tells a batch run that windows are open; without it the batch run
  // waits for the tally files, as it would for another batch run.
  if (!batch) host::Ignore(host::LockSlot(lock, kWindowsSlot));
  const auto give_up = std::chrono::steady_clock::now() + bound;
  for (;;) {
    if (host::LockSlot(lock, kTallySlot) == host::IoError::None) return RunLock::Own;
    if (batch && host::SlotHeldElsewhere(lock, kWindowsSlot)) {
      KeepTallyInMemory(program.tally);
      return RunLock::WindowsHold;
    }
    if (std::chrono::steady_clock::now() >= give_up) {
      host::Close(lock);
      return RunLock::Busy;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void EndRun(Program& program) {
  CloseEveryFile(program);
  host::Close(program.run_lock);
}

BulletinWriting::BulletinWriting(const std::string& log_path, std::chrono::milliseconds bound) {
  if (host::Open(LogDir(log_path).RunLock(), host::OpenMode::ReadWrite, lock_) !=
      host::IoError::None) {
    return;
  }
  const auto give_up = std::chrono::steady_clock::now() + bound;
  while (host::LockSlot(lock_, kBulletinSlot) != host::IoError::None &&
         std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace nv
