// Where the bulletins may go. A bulletin takes the place of whatever its path names, by way of a
// temporary file beside it: a path that names a log, one of the program's own files or the other
// bulletin would destroy that file, or have the bulletin destroyed. Such a path is refused before
// anything is written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/settings.h"

namespace nv {

// A bulletin path of 3 characters or fewer, blanks aside, is the SysOp's way of saying "none".
bool BulletinWanted(std::string_view path);

// A file that a bulletin run would write and a file that is not the bulletin's to take.
struct BulletinClash {
  const char* bulletin = "";  // "ANSI bulletin", "HTML bulletin"
  std::string path;           // the bulletin's path, as set
  std::string written;        // what the run writes: the path, or the temporary file beside it
  const char* what = "";      // what the other file is: "the activity log", "the server log"...
  std::string other;          // the other file, in the program's own path form
};

// The first clash of the bulletin paths of `settings` with the activity logs (ACTIVITY.* in
// LogPath and every name in the log list), the server log, the program's own files (in LogPath,
// and NVTALLY.INI in `program_dir`) or the other bulletin; nothing when both may be written.
// LogPath counts without its outer blanks, the bulletin paths as stored, as the run uses them.
std::optional<BulletinClash> FindBulletinClash(const Settings& settings,
                                               const std::string& program_dir);

// The clash in words, each file quoted: the ANSI bulletin path "…" names the activity log "…".
std::string ClashText(const BulletinClash& clash);

}  // namespace nv
