// What the setup dialog's Save writes, without the dialog: NVTALLY.INI beside the program, then in
// the log directory NVTALLY.DAT (today counts as trimmed) and CHECK.BAT, the one-line listing
// command that makes the log list NVTALLY.ACT, started.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "core/program.h"
#include "core/settings.h"
#include "core/work_files.h"  // kCheckBatchName
#include "maintenance/trim_logs.h"

namespace nv {

// The listing command, both paths in quotes: a log path with blanks still names one directory,
// and "&" or ">" in it cannot start another command.
std::string CheckBatchLine(std::string_view log_path);

// Why the command interpreter could not run the listing for a log path.
enum class LogPathProblem {
  None,
  Quote,     // a double quote would end the quoting of the path early
  CodePage,  // a letter that the interpreter's code page does not have
};
LogPathProblem ListingPathProblem(std::string_view log_path);

// The first step that failed; the steps after it were not taken.
enum class SetupFailure {
  None,
  NoLogPath,      // the log path is empty or blank: nothing was written
  LogPath,        // ListingPathProblem: nothing was written
  BulletinPath,   // FindBulletinClash: nothing was written
  Configuration,  // NVTALLY.INI: nothing was written
  LastTrimDay,    // NVTALLY.DAT
  ListingFile,    // CHECK.BAT could not be written
  ListingStart,   // CHECK.BAT could not be started
};

// How long a first start waits for the listing before it scans the logs: long enough for a slow
// share, short enough that a listing that hangs never keeps the SysOp from the program.
inline constexpr std::chrono::seconds kListingWait{5};

// Whether the listing is waited for: at a first start the scan reads the log list next, so
// without the wait it could find none and show no callers; from the main window it is not.
enum class ListingStart { Detached, Waited };

// Saves the seven values as typed, sets LogPath in memory to the typed log path without outer
// blanks (no other setting changes), places the bundled NVTALLY.HLP in the log directory when it
// holds none, and then makes and starts the listing.
SetupFailure WriteSetupFiles(Program& program, const Settings& typed, ListingStart start);

}  // namespace nv
