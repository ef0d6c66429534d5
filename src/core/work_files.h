// The program's own files and the names of the logs. The journals of the rewrites of a log in
// place lie among the logs, and some match ACTIVITY.*, so a log list made by the setup dialog can
// name them; no reader of logs may take them for a log.
#pragma once

#include <span>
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

// The day of the last trim: one line, a day's key. The setup dialog's Save writes it too, so that
// a day on which the configuration was saved counts as trimmed.
inline constexpr char kLastTrimFileName[] = "NVTALLY.DAT";
inline constexpr char kCheckBatchName[] = "CHECK.BAT";  // the listing command that makes the list
inline constexpr char kHelpFileName[] = "NVTALLY.HLP";  // the help file, the SysOp's to extend

// Every file the program keeps in LogPath, and NVTALLY.INI beside the program: nothing else may
// take the place of one (a bulletin written over the caller tally would be deleted at the end of
// the run). A file the program comes to keep there joins the list in work_files.cpp.
std::span<const char* const> OwnFileNames();

// The server's log, beside the nodes' activity logs.
inline constexpr char kServerLogName[] = "WILDCAT.LOG";

// Whether the log list's pattern ACTIVITY.* takes the name, as the listing command matches it:
// without regard to case, and ACTIVITY alone too.
bool IsActivityLogName(std::string_view name);

}  // namespace nv
