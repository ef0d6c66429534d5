#include "core/startup.h"

#include "core/failure_text.h"
#include "core/text.h"
#include "core/today_key.h"

namespace nv {

std::optional<int> RunStartUp(Program& program, StartUpSteps& steps, const ModeSteps& mode,
                              std::chrono::milliseconds lock_wait) {
  program.today_key = MakeTodayKey(program.today);

  const std::string config = host::JoinPath(program.program_dir, kConfigFileName);
  for (;;) {
    while (!host::Exists(config)) {
      if (!steps.ShowSetupDialog(program)) return kExitNoConfiguration;
    }
    CloseEveryFile(program);
    host::IoError error = host::IoError::None;
    program.settings = LoadSettings(program.program_dir, &error);
    // Blanks around the path are never part of a directory's name; the dialog saves them as
    // typed, and every file name is joined to the path without them.
    program.settings.log_path = std::string(Trim(program.settings.log_path));
    if (error == host::IoError::None && !program.settings.log_path.empty()) break;
    if (!steps.BadConfiguration(program, error)) return kExitNoConfiguration;
  }

  if (BatchTest(program.argument_text) && mode.bulletin_paths_usable &&
      !mode.bulletin_paths_usable(program)) {
    return kExitNoConfiguration;
  }

  // A rewrite of a log that a killed run left half done is finished before anything reads it.
  for (const std::string& note : steps.FinishRewrites(program)) {
    if (program.messages) program.messages->Show(note, kMainTitle, Icon::Exclamation, Buttons::Ok);
  }

  if (TrimmerTest(program.argument_text) && mode.trim_logs) mode.trim_logs(program);
  if (mode.centre_main_window) mode.centre_main_window();

  const bool batch = BatchTest(program.argument_text);
  if (TakeRunLock(program, batch, lock_wait) == RunLock::Busy) {
    if (program.messages) {
      program.messages->Show("Another run of Nodevisitortally holds the tally files in " +
                                 QuotedPath(program.settings.log_path) +
                                 "; try again when it has ended.",
                             kMainTitle, Icon::Exclamation, Buttons::Ok);
    }
    return kExitRunLockHeld;
  }
  // The scan's parser begins with SessionOpen 0.
  if (!ScanActivityLogs(program)) return kExitParserFailure;

  if (batch) {
    // Without the log list nothing was read: the bulletins the BBS shows stay as they were.
    if (!program.scan.list_read) return kExitNoLogList;
    const int status = mode.write_bulletins ? mode.write_bulletins(program) : kExitOk;
    return status == kExitOk && !program.scan.Complete() ? kExitSomeLogsUnread : status;
  }
  if (mode.fill_main_window) mode.fill_main_window(program);
  return std::nullopt;
}

}  // namespace nv
