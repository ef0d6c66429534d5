#include "core/work_files.h"

#include <cstdio>

#include "core/run_lock.h"
#include "core/scan.h"
#include "core/settings.h"
#include "core/tally.h"
#include "core/text.h"

namespace nv {

namespace {

constexpr const char* kJournals[][2] = {{kActivityCopyName, kActivityDraftName},
                                        {kServerCopyName, kServerDraftName},
                                        {kEditJournalName, kEditDraftName}};

}  // namespace

std::string JournalDraftPath(std::string_view journal_path) {
  const size_t slash = journal_path.find_last_of("\\/");
  const size_t name_at = slash == std::string_view::npos ? 0 : slash + 1;
  const std::string name = Upper(journal_path.substr(name_at));
  std::string draft(journal_path.substr(0, name_at));
  for (const auto& [journal, its_draft] : kJournals) {
    if (name == journal) return draft + its_draft;
  }
  return std::string(journal_path) + "~";
}

std::string SetAsideName(int number) {
  char name[24];
  std::snprintf(name, sizeof name, "NVTRIM%02d.OLD", number);
  return name;
}

bool IsWorkFileName(std::string_view name) {
  const size_t end = name.find_last_not_of(" .");
  const std::string upper = Upper(name.substr(0, end == std::string_view::npos ? 0 : end + 1));
  for (const auto& pair : kJournals) {
    for (const char* own : pair) {
      if (upper == own) return true;
    }
  }
  // NVTRIMnn.OLD, however many digits
  return upper.size() > 10 && upper.starts_with("NVTRIM") && upper.ends_with(".OLD") &&
         upper.find_first_not_of("0123456789", 6) == upper.size() - 4;
}

namespace {

// The program's own files, one line each.
constexpr const char* kOwnFiles[] = {
    kCallerFileName,     // NVUSERS.DAT
    kDoorFileName,       // NVGAMES.DAT
    kConfigFileName,     // NVTALLY.INI
    kLogListName,        // NVTALLY.ACT
    kLastTrimFileName,   // NVTALLY.DAT
    kRunLockName,        // NVTALLY.LCK
    kCheckBatchName,     // CHECK.BAT
    kActivityCopyName,   // ACTIVITY.TMP
    kServerCopyName,     // WILDCAT.NEW
    kEditJournalName,    // NVEDIT.JNL
    kActivityDraftName,  // NVTRIMA.NEW
    kServerDraftName,    // NVTRIMS.NEW
    kEditDraftName,      // NVEDIT.NEW
    kHelpFileName,       // NVTALLY.HLP
    kHistoryFileName,    // NVHISTORY.DB
    kHistoryWalName,     // NVHISTORY.DB-wal
    kHistoryShmName,     // NVHISTORY.DB-shm
};

}  // namespace

std::span<const char* const> OwnFileNames() { return kOwnFiles; }

bool IsActivityLogName(std::string_view name) {
  const std::string upper = Upper(name);
  return upper == "ACTIVITY" || upper.starts_with("ACTIVITY.");
}

}  // namespace nv
