// What a reader of the board's logs outside the scan is given (the viewers, the editor): where the
// logs lie, the day, how long it waits for a log's lock and its rewrite, how many logs it searches
// at once, and where it tells the
// SysOp what it could not read. It holds no tally and no other setting, so a reader given one
// touches neither.
#pragma once

#include <string>

#include "core/log_access.h"
#include "core/messages.h"

namespace nv {

struct LogsToRead {
  std::string log_path;   // LogPath
  std::string today_key;  // TodayKey
  LogWaits waits;
  unsigned threads = 1;          // how many logs are searched at once
  Messages* messages = nullptr;  // none: nothing is told
};

}  // namespace nv
