// The journal of an in-place rewrite of a live file: what the rewrite is to do, and how far it
// has come, on the disk before the file is touched, so that a run killed at any point can be
// finished by the next one.
//
// Layout (core/journal_opening.h has the records and the opening one): the opening record, the
// plan's new bytes in records of bounded size, then a reserve of zero bytes that the steps'
// records are written into, so a disk that fills up during the rewrite seldom keeps the
// journal from recording its progress. A step record is followed by the next one, or by zero
// bytes only: the last one may have been cut short by a kill while it was written, and the
// records before it hold; a record that cannot be read anywhere else is damage. Each record's
// check says which bytes of the log a run going on from it relies on, and a start verifies them
// before it copies anything. The journal is written whole under a name of its own and only then
// given its name, so one that has its name and is damaged before its steps was damaged after it
// was made.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/journal_opening.h"
#include "platform/host.h"

namespace nv {

// One step of the rewrite.
struct RewriteStep {
  enum class Kind : uint8_t {
    Progress = 1,   // the rewrite has come this far
    Extending = 2,  // the file is being made `end` bytes long; nothing else changes
    Tail = 3,       // others appended `bytes` at end - bytes.size(); they go after the new content
    Complete = 4,   // the new content, `written` bytes, is on the disk; the file is cut next
  };
  Kind kind = Kind::Progress;
  uint64_t written = 0;    // the new content is on the disk up to here
  uint64_t read = 0;       // the old bytes before this have gone into it
  uint64_t input_end = 0;  // the old bytes that go into the new content end here
  uint64_t end = 0;        // the rewrite's part of the file: what lies after it others appended
  std::string state;       // the state of what makes the new content from the old bytes
  // Progress: the old bytes from `read` on that the file may no longer hold. Tail: the bytes.
  std::string bytes;
  LogCheck check;  // what a run going on from this step relies on
};

struct Journal {
  host::File file;
  int format = 3;                    // of the opening read; earlier ones carry no checks
  uint64_t at = 0;                   // where the next record goes
  std::vector<JournalPiece> prefix;  // where the plan's new bytes lie in the file, in order
  uint64_t torn_end = 0;             // the torn tail of the last write read ends here
};

// The check of the log's bytes [new_from, new_to) and [old_from, old_to), as they are now.
host::IoError CheckLog(host::File& log, LogCheck& check);
// Whether the log's bytes are still those that `check` vouches for.
bool LogFits(host::File& log, const LogCheck& check);

// Creates the journal anew with the plan and the check of the log's bytes that a run going on
// from its start relies on, on the disk, failing when one is there. It is written
// whole beside its place and moved there, so it is whole under its name from the start; a disk
// without room for it fails with DiskFull before anything else changed. The journal stays
// locked while it is open, which tells every other run that its rewrite is going on.
host::IoError CreateJournal(const std::string& path, const RewritePlan& plan, const LogCheck& check,
                            Journal& journal);

enum class JournalFound {
  None,  // no journal at `path`
  Busy,  // one whose rewrite another run is doing now
  Left,  // one left by a run that ended: open and locked in `journal`
};
JournalFound OpenLeftJournal(const std::string& path, Journal& journal);
// Turns the torn tail of the journal read back into the zero bytes of the reserve, so that what
// is appended over it is followed by nothing that could be taken for damage.
host::IoError ClearTornTail(Journal& journal);
// Appends a step, on the disk when it returns.
host::IoError AppendStep(Journal& journal, const RewriteStep& step);

enum class JournalRead {
  NoJournal,       // the file is no journal at all
  DamagedOpening,  // it begins as a journal, but which file it concerns cannot be read
  DamagedRest,     // the plan was read, but its new bytes or one of its steps cannot be
  Whole,
};
// Reads a journal record by record, handing each step to `step` in order, and leaves
// `journal.at` after its last whole record and `journal.prefix` where the new bytes lie. The
// opening is read under a former name when `former`.
JournalRead ReadJournal(Journal& journal, bool former, JournalOpening& opening,
                        const std::function<void(RewriteStep&&)>& step);

}  // namespace nv
