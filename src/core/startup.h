// Start-up: everything between the launch and the main window's first showing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/run_lock.h"

namespace nv {

// Exit statuses, so that a scheduler can tell what happened.
inline constexpr int kExitOk = 0;
inline constexpr int kExitParserFailure = 1;    // a parser message ended the run
inline constexpr int kExitBulletinFailure = 2;  // the bulletin run failed
inline constexpr int kExitNoConfiguration = 3;  // no usable NVTALLY.INI (or a bulletin path clash)
inline constexpr int kExitNoDisplay = 4;  // no window system to show the windows on, or no windows
inline constexpr int kExitRunLockHeld = 5;     // another run holds the tally files
inline constexpr int kExitNoLogList = 6;       // the log list could not be read: nothing was
inline constexpr int kExitSomeLogsUnread = 7;  // bulletins from the logs that could be read

// The steps of start-up that every start provides, as an interface it implements: a start that
// leaves one out does not compile. Without the first two a start could never get past a missing
// or unusable NVTALLY.INI; without the third it would read logs that a killed run left half
// rewritten.
class StartUpSteps {
 public:
  virtual ~StartUpSteps() = default;
  // Shows the setup dialog modally while NVTALLY.INI is missing; false when the SysOp gave up
  // (the file cannot be written), which ends the run.
  virtual bool ShowSetupDialog(Program& program) = 0;
  // NVTALLY.INI is there but unusable: it cannot be read (`error`), or its LogPath is empty, which
  // would put the program's files in the root of the disk. True: look at the file again.
  virtual bool BadConfiguration(Program& program, host::IoError error) = 0;
  // Finishes the in-place rewrites of logs that a killed run left half done, before anything
  // reads a log, and returns what the SysOp is to be told of (the rewrites are the maintenance
  // layer's: FinishRewritesStep).
  virtual std::vector<std::string> FinishRewrites(Program& program) = 0;
};

// The steps of one run mode. A start that never enters a mode leaves its steps empty, and an
// empty step is passed over, as start-up passes over a step that fails.
struct ModeSteps {
  // Batch mode, before any log is read: whether the bulletins may go where the settings put
  // them. False ends the run with kExitNoConfiguration.
  std::function<bool(Program&)> bulletin_paths_usable;
  // The batch run's bulletins and end; its result is the exit status.
  std::function<int(Program&)> write_bulletins;
  // Interactive mode.
  std::function<void(Program&)> trim_logs;
  std::function<void()> centre_main_window;
  // The main window's caption and FillCallerList with the client mark.
  std::function<void(Program&)> fill_main_window;
};

// Runs start-up. Nothing: start-up is done and the main window is to be shown; a value: the run
// has ended with that exit status.
// The run lock is waited for up to `lock_wait`.
std::optional<int> RunStartUp(Program& program, StartUpSteps& steps, const ModeSteps& mode = {},
                              std::chrono::milliseconds lock_wait = kRunLockWait);

}  // namespace nv
