// The program's own files that lie among the logs. Some match ACTIVITY.*, so a log list made by
// the setup dialog can name them; no reader of logs may take them for a log.
#pragma once

#include <string>
#include <string_view>

namespace nv {

// The journals of the rewrites of logs in place, each there only while its rewrite lasts.
inline constexpr char kActivityCopyName[] = "ACTIVITY.TMP";  // the trimmer's, for an activity log
inline constexpr char kServerCopyName[] = "WILDCAT.NEW";     // the trimmer's, for the server log
inline constexpr char kEditJournalName[] = "NVEDIT.JNL";     // the editor's save; names its file

// Where each journal is written whole before it takes its name, so that a journal under its
// name is never one whose making was cut short. None matches ACTIVITY.*.
inline constexpr char kActivityDraftName[] = "NVTRIMA.NEW";
inline constexpr char kServerDraftName[] = "NVTRIMS.NEW";
inline constexpr char kEditDraftName[] = "NVEDIT.NEW";

// The draft of the journal at `journal_path`, beside it.
std::string JournalDraftPath(std::string_view journal_path);

// A file left under a journal's name that is no journal is kept under this name, numbered on
// ("NVTRIM01.OLD", "NVTRIM02.OLD", ...): it may be the only copy of a log an older version
// trimmed.
std::string SetAsideName(int number);

// Whether a name from the log list names one of those files. Windows ignores the case of names,
// and both hosts drop trailing blanks and dots, so those spellings name them too.
bool IsWorkFileName(std::string_view name);

}  // namespace nv
