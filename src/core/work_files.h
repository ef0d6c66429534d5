// The program's own files and the names of the logs. The journals of the rewrites of a log in
// place lie among the logs, and some that earlier versions left match ACTIVITY.*, so a log list
// made by the setup dialog can name them; no reader of logs may take them for a log.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace nv {

// The journals of the rewrites of files in place, each there only while its rewrite lasts, in
// the directory of the file it rewrites: the trimmer's in LogPath, an editor's save beside the
// file saved. None matches ACTIVITY.*, and no earlier version wrote any of them.
inline constexpr char kActivityJournalName[] = "NVTRIMA.JNL";  // the trimmer's, activity logs
inline constexpr char kServerJournalName[] = "NVTRIMS.JNL";    // the trimmer's, the server log
inline constexpr char kSaveJournalName[] = "NVSAVE.JNL";       // the editor's save

// Where each journal is written whole before it takes its name, so that a journal under its
// name is never one whose making was cut short.
inline constexpr char kActivityDraftName[] = "NVTRIMA.NEW";
inline constexpr char kServerDraftName[] = "NVTRIMS.NEW";
inline constexpr char kSaveDraftName[] = "NVSAVE.NEW";

// The journal of the editor's save of `path`, beside it.
std::string SaveJournalOf(std::string_view path);
// The draft of the journal at `journal_path`, beside it.
std::string JournalDraftPath(std::string_view journal_path);

// The names earlier versions gave their journals, in LogPath: one they left may still be
// finished. The trimmer's temporary copies had the first two names before that, so a file there
// may also be a log's only trimmed copy.
inline constexpr char kActivityCopyName[] = "ACTIVITY.TMP";
inline constexpr char kServerCopyName[] = "WILDCAT.NEW";
inline constexpr char kEditJournalName[] = "NVEDIT.JNL";
inline constexpr char kEditDraftName[] = "NVEDIT.NEW";  // the draft of the last one
inline constexpr const char* kFormerJournalNames[] = {kActivityCopyName, kServerCopyName,
                                                      kEditJournalName};

// A file left under a former journal's name that is no journal is kept under this name,
// numbered on ("NVTRIM01.OLD", "NVTRIM02.OLD", ...): it may be the only copy of a log an older
// version trimmed.
std::string SetAsideName(int number);

// Every journal of an in-place rewrite that may lie in LogPath, the former names first: while
// one of them is there, a log may be in the middle of its rewrite.
inline constexpr const char* kJournalNames[] = {kActivityCopyName,  kServerCopyName,
                                                kEditJournalName,   kActivityJournalName,
                                                kServerJournalName, kSaveJournalName};
bool IsFormerJournalName(std::string_view name);

// The marks of the rewrites of a directory's files (core/rewrite_mark.h).
inline constexpr char kRewriteMarksName[] = "NVREWRIT.MRK";

// Whether a name from the log list names one of the program's files among the logs: a journal,
// its draft, a copy set aside, the rewrite marks. Windows ignores the case of names, and both
// hosts drop trailing blanks and dots, so those spellings name them too.
bool IsWorkFileName(std::string_view name);

// The day of the last trim: one line, a day's key. The setup dialog's Save writes it too, so that
// a day on which the configuration was saved counts as trimmed.
inline constexpr char kLastTrimFileName[] = "NVTALLY.DAT";
inline constexpr char kCheckBatchName[] = "CHECK.BAT";  // the listing command that makes the list
inline constexpr char kHelpFileName[] = "NVTALLY.HLP";  // the help file, the SysOp's to extend
// The history of every day tallied, beside NVTALLY.INI, with the two files SQLite keeps beside it
// while it is in use.
inline constexpr char kHistoryFileName[] = "NVHISTORY.DB";
inline constexpr char kHistoryWalName[] = "NVHISTORY.DB-wal";
inline constexpr char kHistoryShmName[] = "NVHISTORY.DB-shm";

// Whether `name` is one the program may write or set aside in LogPath, or beside itself for
// NVTALLY.INI: its own files, the temporary file of each that it replaces whole, the journals
// and their drafts, the copies set aside, the rewrite marks. Nothing else may take the place of
// one (a bulletin written over the caller tally would be deleted at the end of the run; one
// written over a copy set aside would destroy the SysOp's data). A file the program comes to
// keep there joins the list in work_files.cpp.
bool IsOwnFileName(std::string_view name);

// The directory of a path in the program's form ("." for a bare name), and its last name.
std::string DirectoryOf(std::string_view path);
std::string_view NameOf(std::string_view path);

// The server's log, beside the nodes' activity logs.
inline constexpr char kServerLogName[] = "WILDCAT.LOG";

// The list of the activity logs, one name a line, that the listing command makes.
inline constexpr char kLogListName[] = "NVTALLY.ACT";
// The day's tallies of callers and of doors, in fixed records.
inline constexpr char kCallerFileName[] = "NVUSERS.DAT";
inline constexpr char kDoorFileName[] = "NVGAMES.DAT";
// Held by a run while it uses the tally files.
inline constexpr char kRunLockName[] = "NVTALLY.LCK";
// Held by the nvtally-live that follows the logs of the directory; it names that process.
inline constexpr char kLiveLockName[] = "NVLIVE.LCK";

// LogPath, the directory of the logs, and the paths of the files the program keeps there. It
// refers to the caller's string, which outlives it.
class LogDir {
 public:
  explicit LogDir(const std::string& path) : path_(path) {}
  LogDir(std::string&&) = delete;

  // A file of the directory by its name, such as a name from the log list.
  std::string File(std::string_view name) const { return host::JoinPath(path_, name); }

  std::string LogList() const { return File(kLogListName); }
  std::string ServerLog() const { return File(kServerLogName); }
  std::string CallerFile() const { return File(kCallerFileName); }
  std::string DoorFile() const { return File(kDoorFileName); }
  std::string RunLock() const { return File(kRunLockName); }
  std::string LiveLock() const { return File(kLiveLockName); }
  std::string LastTrimFile() const { return File(kLastTrimFileName); }
  std::string CheckBatch() const { return File(kCheckBatchName); }
  std::string HelpFile() const { return File(kHelpFileName); }
  std::string ActivityJournal() const { return File(kActivityJournalName); }
  std::string ServerJournal() const { return File(kServerJournalName); }

 private:
  const std::string& path_;
};

// Whether the log list's pattern ACTIVITY.* takes the name, as the listing command matches it:
// without regard to case, and ACTIVITY alone too.
bool IsActivityLogName(std::string_view name);

}  // namespace nv
