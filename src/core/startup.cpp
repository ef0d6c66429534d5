#include "core/startup.h"

#include "core/failure_text.h"
#include "core/text.h"
#include "core/today_key.h"

namespace nv {

std::optional<int> RunStartUp(Program& program, const StartUpSteps& steps,
                              std::chrono::milliseconds lock_wait) {
  program.today_key = MakeTodayKey(program.today);

  const std::string config = host::JoinPath(program.program_dir, kConfigFileName);
  for (;;) {
    while (!host::Exists(config)) {
      if (!steps.show_setup_dialog || !steps.show_setup_dialog(program)) {
        return kExitNoConfiguration;
      }
    }
    CloseEveryFile(program);
    host::IoError error = host::IoError::None;
    program.settings = LoadSettings(program.program_dir, &error);
    // Blanks around the path are never part of a directory's name; the dialog saves them as
    // typed, and every file name is joined to the path without them.
    program.settings.log_path = std::string(Trim(program.settings.log_path));
    if (error == host::IoError::None && !program.settings.log_path.empty()) break;
    if (!steps.bad_configuration || !steps.bad_configuration(program, error)) {
      return kExitNoConfiguration;
    }
  }

  if (BatchTest(program.argument_text) && steps.bulletin_paths_usable &&
      !steps.bulletin_paths_usable(program)) {
    return kExitNoConfiguration;
  }

  // A rewrite of a log that a killed run left half done is finished before anything reads it.
  if (steps.finish_rewrites) {
    for (const std::string& note : steps.finish_rewrites(program)) {
      if (program.messages) {
        program.messages->Show(note, kMainTitle, Icon::Exclamation, Buttons::Ok);
      }
    }
  }

  if (TrimmerTest(program.argument_text) && steps.trim_logs) steps.trim_logs(program);
  if (steps.centre_main_window) steps.centre_main_window();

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
  program.parser.session_open = false;
  if (!ScanActivityLogs(program)) return kExitParserFailure;

  if (batch) {
    // Without the log list nothing was read: the bulletins the BBS shows stay as they were.
    if (!program.scan.list_read) return kExitNoLogList;
    const int status = steps.write_bulletins ? steps.write_bulletins(program) : kExitOk;
    return status == kExitOk && !program.scan.Complete() ? kExitSomeLogsUnread : status;
  }
  if (steps.fill_main_window) steps.fill_main_window(program);
  return std::nullopt;
}

}  // namespace nv
