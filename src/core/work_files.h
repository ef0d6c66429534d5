// The program's own files that lie among the logs. Some match ACTIVITY.*, so a log list made by
// the setup dialog can name them; no reader of logs may take them for a log.
#pragma once

#include <string_view>

namespace nv {

inline constexpr char kActivityCopyName[] = "ACTIVITY.TMP";  // the trimmer's, for an activity log
inline constexpr char kServerCopyName[] = "WILDCAT.NEW";     // the trimmer's, for the server log

// Whether a name from the log list names one of those files. Windows ignores the case of names,
// and both hosts drop trailing blanks and dots, so those spellings name them too.
bool IsWorkFileName(std::string_view name);

}  // namespace nv
