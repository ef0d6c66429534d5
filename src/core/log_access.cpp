#include "core/log_access.h"

#include <algorithm>
#include <optional>
#include <thread>

#include "core/failure_text.h"
#include "core/work_files.h"

namespace nv {

namespace {

using Clock = std::chrono::steady_clock;

// A rewrite that is between its steps, or that has not taken the log's lock yet, is given room
// to take it.
constexpr std::chrono::milliseconds kLetGoFor{20};

// A journal that no run holds is taken for one left behind only when it is still there and still
// free a little later: a run that is ending lets its journal go and removes it in steps a reader
// can look between, and a slow host (Wine) widens that gap.
constexpr std::chrono::milliseconds kLeftFor{100};

// A journal is being written: until it has its name, no one can tell which log it concerns.
bool ADraftLiesIn(const std::string& log_path) {
  return std::any_of(std::begin(kJournalNames), std::end(kJournalNames), [&](const char* name) {
    return host::Exists(JournalDraftPath(host::JoinPath(log_path, name)));
  });
}

// Who holds the lock of `file` that a reader could not have: a rewrite when a journal concerns
// the log, or may (one being drafted); a node, or another program, otherwise.
JournalHold HolderOfLock(const std::string& log_path, const std::string& path, host::File& file) {
  JournalHold hold = FindJournalHold(log_path, path, file);
  if (hold.state == JournalState::None && ADraftLiesIn(log_path))
    hold.state = JournalState::Running;
  return hold;
}

std::chrono::milliseconds Remaining(Clock::time_point until) {
  return std::max(std::chrono::milliseconds(0),
                  std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()));
}

}  // namespace

LogOpening OpenLogToRead(const std::string& log_path, const std::string& path, host::File& file,
                         const LogWaits& waits) {
  LogOpening opening;
  opening.error = host::Open(path, host::OpenMode::Read, file);
  if (opening.error != host::IoError::None) return opening;
  const Clock::time_point give_up = Clock::now() + waits.rewrite;
  std::optional<Clock::time_point> left_since;
  for (std::chrono::milliseconds lock_wait = waits.lock;;) {
    // Every look decides afresh, from what it sees.
    opening.lock = host::LockWholeWaiting(file, lock_wait, host::LockKind::Shared);
    if (opening.lock == host::IoError::None) {
      opening.hold = FindJournalHold(log_path, path, file);
      if (opening.hold.state == JournalState::None) break;
      host::UnlockWhole(file);
    } else if (opening.lock == host::IoError::PermissionDenied) {
      opening.hold = HolderOfLock(log_path, path, file);
    } else {
      opening.hold = {};
    }
    // No rewrite concerns the log: whoever holds its lock long, each reader does as it does with
    // a lock it cannot have (the scan reads the log all the same).
    if (opening.hold.state == JournalState::None) break;
    if (opening.hold.state != JournalState::Left)
      left_since.reset();
    else if (!left_since)
      left_since = Clock::now();
    const bool left = left_since && Clock::now() - *left_since >= kLeftFor;
    if (left || (!left_since && Clock::now() >= give_up)) {
      host::Close(file);
      return opening;
    }
    std::this_thread::sleep_for(left_since ? kLetGoFor : std::min(kLetGoFor, Remaining(give_up)));
    lock_wait = std::min(waits.lock, Remaining(give_up));
  }
  opening.error = host::Size(file, opening.size);
  if (opening.error != host::IoError::None) host::Close(file);
  return opening;
}

std::string HoldReason(const JournalHold& hold) {
  if (hold.state != JournalState::Left) return "is being trimmed";
  return "may be half rewritten: the journal " + QuotedPath(hold.journal) +
         " of a rewrite that did not end concerns it; restore the log from a backup, or delete "
         "the journal to accept the log as it stands";
}

}  // namespace nv
