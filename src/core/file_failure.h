// A file that could not be read or written, and why. Each place that meets one words it for its
// own reader: a message box, a line on standard error, a log left out of the figures.
#pragma once

#include <string>

#include "core/journal_hold.h"
#include "platform/host.h"

namespace nv {

struct FileFailure {
  std::string path;  // the program's own path form
  host::IoError error = host::IoError::Other;
  // A log held back, as it was being rewritten or its rewrite was left; `error` then says only
  // that it was not read.
  JournalHold hold;
};

}  // namespace nv
