// The in-place rewrite of a file that others keep appending to, journaled. The file keeps its
// identity (owner, mode, links, every open handle): its new content is written over its start,
// step by step, and the file is cut to the new length at the end. The rewrite holds the file's
// whole-file lock, so writers that lock around each append wait, then append after the new
// content.
//
// Each step reads old bytes, makes new bytes from them and writes those over the file. The new
// content never needs an old byte that a write has already covered, as long as the writes stay
// behind the reads; where a step's writes would reach old bytes not yet read (the new content
// grows where a line end gains its CR), those bytes go into the journal first. After each step
// the file is flushed and the step recorded, so a killed run goes on from its last step.
//
// A step reads (old bytes in, new bytes out), journals (the old bytes its writes will cover and
// a run from the last record still needs), extends (grows the file where the new content passes
// the old end), and writes; the last one also cuts (marks the new content's end, records the
// rewrite complete, and cuts the file there).
//
// Where a rewrite stands is a position, all offsets in the file:
//   written    the new content lies from the plan's output_start to here;
//   read       the old bytes before here have been fed to the source;
//   carry      the old bytes from `read` on that the file may no longer hold;
//   input_end  the old bytes end here (moved once, to the file's end, when a writer that takes
//              no lock appended while the old bytes were read);
//   end        the rewrite's part of the file ends here; what lies after it was appended by
//              others, and goes after the new content (the pending tail).
// These hold at every step, and a killed run's next start relies on them:
//   1. read <= input_end <= end, and read + carry.size() <= input_end.
//   2. Every old byte from `read` on is in the carry or still in the file: the writes cover
//      old bytes only up to read + carry.size().
//   3. A Progress or Complete record speaks only of what is on the disk: the file is flushed
//      first.
//   4. The journal's last record stays true while the writes stay below its read plus its
//      carry; a step whose writes would pass that records first.
//   5. The file grows only after an Extending record, and then a Progress record names the new
//      end, so what lies past `end` is never the rewrite's own.
//   6. The new content is followed by zero bytes, which no appended line begins with, before
//      the Complete record, and the file is cut only after it: a start tells a file that was
//      cut from one that was not and had lines appended since.
//   7. The file is untouched (RewriteEnd::Untouched) until the rewrite first grows it or writes;
//      from then on a failure leaves the journal for the next start.
//   8. Every record, and the opening, carries the check of the last new bytes before `written`
//      and of the first old bytes from read + carry.size() on, as the file holds them then: a
//      run goes on from a record only while the file still holds those bytes, so a journal cut
//      short or damaged after later writes, or beside a file it no longer fits, is never
//      replayed.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "maintenance/rewrite_journal.h"
#include "platform/host.h"

namespace nv {

// Makes the new content from the old bytes, in order.
struct RewriteSource {
  virtual ~RewriteSource() = default;
  virtual host::IoError Feed(std::string_view old_bytes, std::string& out) = 0;
  // The old bytes have ended.
  virtual host::IoError Finish(std::string& out) = 0;
  // What the bytes fed so far leave in hand, for the journal.
  virtual std::string SaveState() const = 0;
  virtual bool RestoreState(std::string_view state) = 0;
  // New bytes that come before every old one, handed out `most` at a time while Leads(): a
  // plan's new bytes can be as large as the file, so they are never held whole.
  virtual bool Leads() const { return false; }
  virtual host::IoError Lead(size_t /*most*/, std::string& /*out*/) { return host::IoError::None; }
};

// The source a plan asks for; the plan's new bytes are read back from its journal.
std::unique_ptr<RewriteSource> MakeSource(const RewritePlan& plan, Journal& journal);

struct RewriteOptions {
  // Old bytes taken in one step. A step holds a few times this much, so the trim of a log of any
  // size stays well within 64 MB, and the steps are still long enough that the disk, not the
  // calls, sets the pace.
  size_t chunk = 8 << 20;
  // How long another process's hold on the file's lock is waited for, where the rewrite takes
  // the lock itself.
  std::chrono::milliseconds lock_wait = host::kLockWait;
  // Runs once the old bytes are used up, before the file is looked at again for bytes that a
  // writer who takes no lock appended meanwhile; tests append there.
  std::function<void()> before_last_look;
};

enum class RewriteEnd {
  Done,
  Untouched,   // failed before the file changed; the journal is gone
  Unfinished,  // failed after; the journal stays, and the next start finishes the rewrite
};

struct RewriteResult {
  host::IoError error = host::IoError::None;
  RewriteEnd end = RewriteEnd::Done;
};

// Rewrites `file`, open for update and locked, as `plan` says, journaled in `journal_path`,
// which must not exist yet and lies beside the file (plan.target is the file's name there).
// The file's rewrite mark changes before its first byte does.
RewriteResult Rewrite(host::File& file, const std::string& journal_path, const RewritePlan& plan,
                      const RewriteOptions& options = {});

// Finishes the rewrite that a killed run left in the journal at `journal_path`, if one is there.
// The file's lock is taken first, waiting as for any lock, and the journal read again under it,
// so a rewrite that another run is still doing is left alone. The file becomes its new content
// plus whatever was appended after the rewrite's part of it, once, in order. The journal names
// its file beside it, and its last record says which of the file's bytes a run going on from it
// relies on: a file whose bytes are not those (another file under the name, a copy that went
// on elsewhere, one changed since) is left as it is, and so is one whose journal is damaged
// anywhere but in the torn tail of its last write. The journal is kept then, and every reader
// holds back from its file: only the SysOp can say what the file should be. A journal whose
// file is gone is removed without being applied. Under a former name (work_files.h), a journal
// of an earlier format is finished as those versions did, an empty file removed, and a file
// that is no journal kept for start-up to set aside.
host::IoError FinishRewrite(const std::string& journal_path, const RewriteOptions& options = {});

}  // namespace nv
