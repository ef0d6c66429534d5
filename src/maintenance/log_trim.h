// The trim of one log: the lines before its cutoff line dropped, the rest copied, and the copy
// put in the log's place in one step, so that at every instant the log is whole, either as it
// was or trimmed.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "maintenance/kept_lines.h"
#include "platform/host.h"

namespace nv {

struct LogTrim {
  std::string log;   // the log's path
  std::string copy;  // the temporary copy's path, created anew; left empty when nothing is cut
  std::string_view cutoff_key;
  LastLine last_line = LastLine::DropBlank;
};

// Trims one log, holding a lock over the whole log while it is read. A log without a line of
// the cutoff day stays as it is. Any failure leaves the log as it was.
//
// The BBS may append while the copy is made: once the copy has reached the end, it is flushed to
// the disk and the log read again to its end, and what came in is copied too, so only the true
// last line is judged as the last line. `before_last_read` runs just before that read; tests
// append there as the BBS would.
host::IoError TrimLog(const LogTrim& trim, const std::function<void()>& before_last_read = {});

}  // namespace nv
