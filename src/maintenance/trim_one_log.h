// The trim of one log, as TrimLogs (trim_logs.h) trims each of the list's: the lines before its
// cutoff line dropped, the rest kept, rewritten in place under the log's lock and journaled, so
// that the log stays the same file, a line the BBS appends is never lost, and a kill at any point
// leaves it untouched or trimmed once the next start has finished the journal.
#pragma once

#include <string>
#include <string_view>

#include "core/rewrite_mark.h"
#include "maintenance/kept_lines.h"
#include "maintenance/rewrite_engine.h"
#include "platform/host.h"

namespace nv {

struct OneLogTrim {
  std::string log;      // the log's path: a name in the journal's directory
  std::string journal;  // the journal's path; one a killed run left there is finished first
  std::string_view cutoff_key;
  LastLine last_line = LastLine::DropBlank;
};

// What a trim did to a log's start, for a reader that goes on from a point in it.
struct CutStart {
  uint64_t bytes = 0;  // cut off its start; 0: the log stayed as it was
  RewriteMark before, after;
};

// Trims one log, waiting a while for its lock. A log without a line of the cutoff day stays as
// it is, and no journal is made. A failure leaves the log as it was, and no journal, unless the
// rewrite had begun: then the journal stays for the next start.
// `cut`, when given, tells what the trim cut.
host::IoError TrimOneLog(const OneLogTrim& trim, const RewriteOptions& options = {},
                         CutStart* cut = nullptr);

}  // namespace nv
