// The run lock on the tally files in LogPath. A scan empties and refills NVUSERS.DAT and
// NVGAMES.DAT, so two runs on them at once would delete each other's counts. The lock is a
// system lock on NVTALLY.LCK, never a marker file: a killed run's lock goes with it.
//   byte 0: held by whichever run is using the tally files in LogPath
//   byte 1: held by the windows for as long as they are open
//   byte 2: held by whichever run is replacing the bulletins (a batch run, nvtally-live), so two
//           of them never write one bulletin's temporary file at once
#pragma once

#include <chrono>
#include <string>

#include "platform/host.h"

namespace nv {

struct Program;

// How long a run waits for another batch run to finish with the tally files.
inline constexpr std::chrono::milliseconds kRunLockWait{60000};

enum class RunLock {
  Own,          // the tally files in LogPath are this run's
  WindowsHold,  // the windows are using them: a batch run tallies in memory, touching no file
  Busy,         // another run still held them when the wait was over
};

// Takes the lock for the run before its scan. The windows wait for a batch run to end; a batch run
// waits for another batch run, and works aside from the windows. A LogPath where the lock file
// cannot be made cannot hold tally files either, and the scan says so: the run goes on.
RunLock TakeRunLock(Program& program, bool batch, std::chrono::milliseconds bound);

// After a batch run: closes every file and lets go of the lock.
void EndRun(Program& program);

// How long a run waits for another to finish replacing the bulletins: each writes two files.
inline constexpr std::chrono::milliseconds kBulletinLockWait{3000};

// Holds the bulletins' byte for as long as it lives, once another run has let go of it or the
// wait is over (the files are then written all the same: a lock file that cannot be had must not
// keep the bulletins from the SysOp).
class BulletinWriting {
 public:
  explicit BulletinWriting(const std::string& log_path,
                           std::chrono::milliseconds bound = kBulletinLockWait);
  BulletinWriting(const BulletinWriting&) = delete;
  BulletinWriting& operator=(const BulletinWriting&) = delete;

 private:
  host::File lock_;
};

}  // namespace nv
