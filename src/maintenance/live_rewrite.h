// Saving a whole new text over a file that the BBS may be appending to: the activity log
// editor's save. The file is rewritten in place under its whole-file lock, with a journal, so
// it keeps its identity, a line the BBS appends is never lost, and a kill at any point leaves
// the old text or the new one (plus every line appended) once the next start has finished it.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/host.h"

namespace nv {

// The journal lies beside the file (SaveJournalOf), wherever that is, and names it there: a
// directory moved or copied with a save left half done finishes its own file, and the next
// load of a file outside LogPath by the editor finishes its save (FinishSaveOf).
struct LiveRewrite {
  std::string path;  // the file, as the program names it
  // Conditional: only when the file still begins with `expected` (the bytes loaded) is that
  // part replaced, and every byte after it (what the BBS appended since) kept; when `expected`
  // is nothing, the file must not exist yet, and it is created. Otherwise the file's whole
  // content is replaced, and a missing file created.
  bool conditional = true;
  std::optional<std::string> expected = std::string();
  std::string replacement;  // the new text, its last line ended as it is to be stored
  // How long a node's hold on the file's lock is waited for.
  std::chrono::milliseconds lock_wait = host::kLockWait;
};

enum class LiveRewriteResult {
  Saved,       // the file holds the new text (plus what was appended after `expected`)
  Changed,     // conditional, and the file no longer begins with `expected`: nothing written
  Locked,      // another process held the file's lock past the wait: nothing written
  Failed,      // nothing written: the file is whole as it was
  NoRoom,      // the disk lacks the room for the journal: nothing written
  Unfinished,  // failed midway: the journal stays, and the next start completes the save
};

// Saves as `rewrite` says.
LiveRewriteResult RewriteLive(const LiveRewrite& rewrite);

}  // namespace nv
