#include "core/log_access.h"

#include <algorithm>
#include <thread>

#include "core/failure_text.h"
#include "core/work_files.h"

namespace nv {

namespace {

using Clock = std::chrono::steady_clock;

// A rewrite that is between its steps, or that has not taken the log's lock yet, is given room
// to take it.
constexpr std::chrono::milliseconds kLetGoFor{20};

// A journal, or its draft: a rewrite holds the log's lock while it writes the draft, and the log
// may change as soon as the draft has become the journal.
bool AJournalLiesIn(const std::string& log_path) {
  return std::any_of(std::begin(kJournalNames), std::end(kJournalNames), [&](const char* name) {
    const std::string journal = host::JoinPath(log_path, name);
    return host::Exists(journal) || host::Exists(JournalDraftPath(journal));
  });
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
  opening.lock = host::LockWholeWaiting(file, waits.lock);
  const Clock::time_point give_up = Clock::now() + waits.rewrite;
  for (;;) {
    if (opening.lock == host::IoError::None) {
      opening.hold = FindJournalHold(log_path, path, file);
      if (opening.hold.state == JournalState::None) return opening;
      if (opening.hold.state == JournalState::Left) break;
      host::UnlockWhole(file);
    } else if (opening.lock != host::IoError::PermissionDenied || !AJournalLiesIn(log_path)) {
      // No rewrite is under way: a node holds its lock long, and each reader does as it does
      // with a lock it cannot have (the scan reads the log all the same).
      return opening;
    } else {
      opening.hold = {JournalState::Running, {}};
    }
    if (Clock::now() >= give_up) break;
    std::this_thread::sleep_for(std::min(kLetGoFor, Remaining(give_up)));
    opening.lock = host::LockWholeWaiting(file, std::min(waits.lock, Remaining(give_up)));
  }
  host::Close(file);
  return opening;
}

std::string HoldReason(const JournalHold& hold) {
  if (hold.state != JournalState::Left) return "is being trimmed";
  return "may be half rewritten: the journal " + QuotedPath(hold.journal) +
         " of a rewrite that did not end concerns it; restore the log from a backup, or delete "
         "the journal to accept the log as it stands";
}

}  // namespace nv
