// The journal of an in-place rewrite of a live file: what the rewrite is to do, and how far it
// has come, on the disk before the file is touched, so that a run killed at any point can be
// finished by the next one.
//
// Layout: a record holding the plan, then a reserve of zero bytes that later records are
// written into, so a disk that fills up during the rewrite seldom keeps the journal from
// recording its progress. Each record is
//   u32 length of the payload, u32 CRC-32 of the payload, payload
// with every number little-endian. A record that is cut short or damaged ends the journal: it
// was being written when the run was killed, and what came before it holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"

namespace nv {

enum class RewriteKind : uint8_t {
  TrimActivityLog = 1,  // the kept lines of an activity log
  TrimServerLog = 2,    // the kept lines of the server log
  Splice = 3,           // new bytes, then the old bytes from input_start on
};

// What a rewrite is to do: the file's new content is its first `output_start` bytes as they are,
// then `prefix`, then what is made of the old bytes from `input_start` to `size`.
struct RewritePlan {
  RewriteKind kind = RewriteKind::Splice;
  std::string target;    // the file, as the program names it
  std::string identity;  // host::Identity of the file when the rewrite began
  uint64_t size = 0;     // the file's size then
  uint64_t input_start = 0;
  uint64_t output_start = 0;
  std::string prefix;
};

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
};

struct Journal {
  host::File file;
  uint64_t at = 0;  // where the next record goes
};

// Creates the journal anew (failing when one is there) with the plan, on the disk. The journal
// stays locked while it is open, which tells every other run that its rewrite is going on.
host::IoError CreateJournal(const std::string& path, const RewritePlan& plan, Journal& journal);

enum class JournalFound {
  None,  // no journal at `path`
  Busy,  // one whose rewrite another run is doing now
  Left,  // one left by a run that ended: open and locked in `journal`
};
JournalFound OpenLeftJournal(const std::string& path, Journal& journal);
// Appends a step, on the disk when it returns.
host::IoError AppendStep(Journal& journal, const RewriteStep& step);
// Reads a journal and leaves `journal.at` after its last whole record. False when the file is
// no journal or its plan is damaged.
bool ReadJournal(Journal& journal, RewritePlan& plan, std::vector<RewriteStep>& steps);

}  // namespace nv
