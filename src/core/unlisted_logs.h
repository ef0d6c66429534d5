// Node logs that the log list leaves out. The list is the SysOp's (the listing command makes it,
// and the SysOp may leave a node out on purpose), so nothing adds to it; but a log it does not
// name is never read, and when that log holds lines of the day its callers are missing from every
// report without a word. The batch run, the windows and the trimmer name such logs once a run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nv {

// The names of the files of `log_path` that the listing's pattern ACTIVITY.* takes, that the
// log list does not name and that hold a line containing `today_key`, in the order of their
// names without regard to case. The program's work files are no logs; a file that cannot be read
// now is passed over. Nothing when the log list cannot be read: no log was read then, as the run
// tells already.
std::vector<std::string> FindUnlistedLogs(const std::string& log_path,
                                          const std::string& today_key);

// What is said of one of them, as one sentence without a full stop.
std::string UnlistedLogText(std::string_view name, std::string_view today_key);

}  // namespace nv
