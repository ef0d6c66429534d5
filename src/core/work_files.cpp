#include "core/work_files.h"

#include "core/run_lock.h"
#include "core/scan.h"
#include "core/settings.h"
#include "core/tally.h"
#include "core/text.h"

namespace nv {

bool IsWorkFileName(std::string_view name) {
  const size_t end = name.find_last_not_of(" .");
  const std::string upper = Upper(name.substr(0, end == std::string_view::npos ? 0 : end + 1));
  return upper == kActivityCopyName || upper == kServerCopyName;
}

namespace {

// The program's own files, one line each.
constexpr const char* kOwnFiles[] = {
    kCallerFileName,    // NVUSERS.DAT
    kDoorFileName,      // NVGAMES.DAT
    kConfigFileName,    // NVTALLY.INI
    kLogListName,       // NVTALLY.ACT
    kLastTrimFileName,  // NVTALLY.DAT
    kRunLockName,       // NVTALLY.LCK
    kCheckBatchName,    // CHECK.BAT
    kActivityCopyName,  // ACTIVITY.TMP
    kServerCopyName,    // WILDCAT.NEW
    kEditJournalName,   // NVEDIT.JNL
    kHelpFileName,      // NVTALLY.HLP
};

}  // namespace

std::span<const char* const> OwnFileNames() { return kOwnFiles; }

bool IsActivityLogName(std::string_view name) {
  const std::string upper = Upper(name);
  return upper == "ACTIVITY" || upper.starts_with("ACTIVITY.");
}

}  // namespace nv
