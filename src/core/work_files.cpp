/*
 * Tells by name alone whether a file is one of the program's own, a journal or draft of a rewrite,
 * or an activity log, and derives the paths of journals and their drafts. The predicates judge
 * bare names, not paths. Two tables pair each journal with its draft for JournalDraftPath, while
 * IsWorkFileName and IsOwnFileName bring a name to HostName's form before they compare it.
 */
#include "core/work_files.h"

#include <cstdio>
#include <span>

#include "core/run_lock.h"
#include "core/scan.h"
#include "core/settings.h"
#include "core/tally.h"
#include "core/text.h"

namespace nv {

namespace {

constexpr const char* kJournals[][2] = {{kActivityJournalName, kActivityDraftName},
                                        {kServerJournalName, kServerDraftName},
                                        {kSaveJournalName, kSaveDraftName}};
// The drafts that earlier versions wrote their journals to.
constexpr const char* kFormerJournals[][2] = {{kActivityCopyName, kActivityDraftName},
                                              {kServerCopyName, kServerDraftName},
                                              {kEditJournalName, kEditDraftName}};

// The program's own files, one line each.
constexpr const char* kOwnFiles[] = {
    kCallerFileName,       // NVUSERS.DAT
    kDoorFileName,         // NVGAMES.DAT
    kConfigFileName,       // NVTALLY.INI
    kLogListName,          // NVTALLY.ACT
    kLastTrimFileName,     // NVTALLY.DAT
    kRunLockName,          // NVTALLY.LCK
    kLiveLockName,         // NVLIVE.LCK
    kCheckBatchName,       // CHECK.BAT
    kHelpFileName,         // NVTALLY.HLP
    kRewriteMarksName,     // NVREWRIT.MRK
    kActivityJournalName,  // NVTRIMA.JNL
    kServerJournalName,    // NVTRIMS.JNL
    kSaveJournalName,      // NVSAVE.JNL
    kActivityDraftName,    // NVTRIMA.NEW
    kServerDraftName,      // NVTRIMS.NEW
    kSaveDraftName,        // NVSAVE.NEW
    kActivityCopyName,     // ACTIVITY.TMP
    kServerCopyName,       // WILDCAT.NEW
    kEditJournalName,      // NVEDIT.JNL
    kEditDraftName,        // NVEDIT.NEW
    kHistoryFileName,      // NVHISTORY.DB
    kHistoryWalName,       // NVHISTORY.DB-wal
    kHistoryShmName,       // NVHISTORY.DB-shm
};

// The name as the hosts take it: case aside, trailing blanks and dots dropped.
std::string HostName(std::string_view name) {
  // A name of only blanks and dots comes out empty; "nvsave.jnl. " becomes NVSAVE.JNL.
  const size_t end = name.find_last_not_of(" .");
  return Upper(name.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

bool IsNamed(const std::string& upper, std::span<const char* const> names) {
  for (const char* own : names) {
    if (upper == own) return true;
  }
  return false;
}

// NVTRIMnn.OLD, however many digits
bool IsSetAsideName(const std::string& upper) {
  // NVTRIM and .OLD take 10 characters, so the length test demands a digit between them. In
  // NVTRIM01.OLD the first non-digit from 6 on is at 8, which is 12 - 4; NVTRIMA.OLD stops at 6,
  // not 7, and is refused.
  return upper.size() > 10 && upper.starts_with("NVTRIM") && upper.ends_with(".OLD") &&
         upper.find_first_not_of("0123456789", 6) == upper.size() - 4;
}

}  // namespace

std::string DirectoryOf(std::string_view path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? "." : std::string(path.substr(0, slash));
}

// The result points into the characters of `path`, which must outlive it.
std::string_view NameOf(std::string_view path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string SaveJournalOf(std::string_view path) {
  return host::JoinPath(DirectoryOf(path), kSaveJournalName);
}

std::string JournalDraftPath(std::string_view journal_path) {
  const std::string name = Upper(NameOf(journal_path));
  const std::string dir = DirectoryOf(journal_path);
  // Both tables need the same number of rows: the length is part of the span's type, and the
  // braced list takes one type only.
  for (const auto& table : {std::span(kJournals), std::span(kFormerJournals)}) {
    for (const auto& [journal, its_draft] : table) {
      if (name == journal) return host::JoinPath(dir, its_draft);
    }
  }
  return std::string(journal_path) + "~";
}

std::string SetAsideName(int number) {
  char name[24];
  // Two digits are a minimum: 7 gives NVTRIM07.OLD and 123 gives NVTRIM123.OLD. The longest int
  // still fits the buffer.
  std::snprintf(name, sizeof name, "NVTRIM%02d.OLD", number);
  return name;
}

bool IsFormerJournalName(std::string_view name) {
  return IsNamed(HostName(name), kFormerJournalNames);
}

bool IsWorkFileName(std::string_view name) {
  const std::string upper = HostName(name);
  for (const auto& pair : kJournals) {
    if (IsNamed(upper, pair)) return true;
  }
  // Of the former drafts only the editor's needs its own test: the other two are still in
  // kJournals.
  return IsNamed(upper, kFormerJournalNames) || upper == kEditDraftName ||
         upper == kRewriteMarksName || IsSetAsideName(upper);
}

bool IsOwnFileName(std::string_view name) {
  std::string upper = HostName(name);
  if (IsNamed(upper, kOwnFiles) || IsSetAsideName(upper)) return true;
  // the temporary file of one that is replaced whole (core/replace_file.h)
  if (!upper.ends_with(".NEW")) return false;
  // NVTALLY.INI.NEW is cut to NVTALLY.INI and found. A draft such as NVSAVE.NEW has to match
  // before the cut, since NVSAVE is no entry.
  upper.resize(upper.size() - 4);
  return IsNamed(upper, kOwnFiles);
}

bool IsActivityLogName(std::string_view name) {
  const std::string upper = Upper(name);
  // ACTIVITY.TMP passes too, so a caller that wants logs only must also ask IsWorkFileName, as
  // FindUnlistedLogs does.
  return upper == "ACTIVITY" || upper.starts_with("ACTIVITY.");
}

}  // namespace nv
