// Opening a log to read it, as every reader of the logs does (the scan, both viewers, the
// trends companion, the follower, the editor's load). A node holds a log's lock for an append and
// lets go in milliseconds; a trim or an editor's save holds it for its whole in-place rewrite,
// during which the log holds some of its lines twice. A reader waits a moment for a node's lock,
// then, while a journal concerns the log, for the rewrite to end, and never reads a log before it
// has. A reader's lock is shared, so readers never wait on each other; and a reader that goes on
// without it (see LogWatch) keeps no node waiting while it reads.
#pragma once

#include <chrono>
#include <string>

#include "core/journal_hold.h"
#include "platform/host.h"

namespace nv {

// How long a rewrite is waited for: as long as a run waits for another run's tally files.
inline constexpr std::chrono::milliseconds kRewriteWait{60000};

// The waits of a reader: for a node's lock, then, while a journal lies in LogPath, for the
// rewrite. The trim and the editor's save wait as long for a node's lock. Tests shorten them.
struct LogWaits {
  std::chrono::milliseconds lock = host::kLockWait;
  std::chrono::milliseconds rewrite = kRewriteWait;
};

struct LogOpening {
  host::IoError error = host::IoError::None;  // the open's failure: `file` is not open
  // The lock's failure when the log may be read all the same: another process kept it past the
  // short wait while no journal lay in LogPath.
  host::IoError lock = host::IoError::None;
  // Running: still being rewritten when the wait was over; Left: a rewrite left half done. The
  // log may not be read then, and `file` is closed.
  JournalHold hold;
  // Where the log ended at the opening, seen under the lock when it was had: outside a rewrite a
  // log only grows at its end, so the bytes before stay as they were.
  uint64_t size = 0;

  bool Readable() const { return error == host::IoError::None && hold.state == JournalState::None; }
};

// Opens `path`, a log whose journals lie in `log_path`, for reading as `file`. When Readable(),
// `file` is open, and under a shared lock unless `lock` says otherwise. What decides is the wait's
// last look: a rewrite of another log, or one that ended meanwhile, holds nothing back.
LogOpening OpenLogToRead(const std::string& log_path, const std::string& path, host::File& file,
                         const LogWaits& waits = {});

// Why a log that may not be read is held back, in words that follow its name: "is being
// trimmed", or, for a rewrite left half done, the journal and what the SysOp can do.
std::string HoldReason(const JournalHold& hold);

}  // namespace nv
