// The program's own files that lie among the logs: the journals of the rewrites of a log in
// place. Some match ACTIVITY.*, so a log list made by the setup dialog can name them; no reader
// of logs may take them for a log.
#pragma once

#include <string_view>

namespace nv {

inline constexpr char kActivityCopyName[] = "ACTIVITY.TMP";  // the trimmer's, for an activity log
inline constexpr char kServerCopyName[] = "WILDCAT.NEW";     // the trimmer's, for the server log
// The journal of an editor's save. It names the file it belongs to, so any file can be saved.
inline constexpr char kEditJournalName[] = "NVEDIT.JNL";

// Every journal of an in-place rewrite: while one of them lies in LogPath, a log may be in the
// middle of its rewrite.
inline constexpr const char* kJournalNames[] = {kActivityCopyName, kServerCopyName,
                                                kEditJournalName};

// Whether a name from the log list names one of the trimmer's journals, the two that can. Windows
// ignores the case of names, and both hosts drop trailing blanks and dots, so those spellings name
// them too.
bool IsWorkFileName(std::string_view name);

}  // namespace nv
