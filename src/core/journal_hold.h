// Whether a log may be read: a log whose in-place rewrite (a trim, an editor's save) is under
// way, or was left half done, holds today's lines twice or not at all until that rewrite ends.
// The journals of those rewrites lie in the directory of the file they rewrite (the trimmer's in
// LogPath, an editor's save beside the file saved); each names its file there.
#pragma once

#include <string>

#include "platform/host.h"

namespace nv {

enum class JournalState {
  None,     // no journal concerns the log: it may be read
  Running,  // a run is rewriting the log now (its journal is locked): wait for it to end
  Left,     // a journal no run is doing concerns the log: it may be half-written, never read
};

struct JournalHold {
  JournalState state = JournalState::None;
  std::string journal;  // the journal's path, in the program's own form, when there is one
};

// Looks at the journals in `log_path`, and at an editor's save's beside `path`, for one that
// concerns the log named `path`, open in `log`. A journal whose opening record cannot be read
// concerns every log its kind could rewrite.
JournalHold FindJournalHold(const std::string& log_path, const std::string& path, host::File& log);

}  // namespace nv
