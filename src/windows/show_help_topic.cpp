/*
 * Picks the help file, preferring the copy among the logs, and passes its path and the topic
 * keyword to a separate viewer process.
 */
#include "windows/show_help_topic.h"

#include "help/help_file.h"
#include "platform/host.h"

namespace nv {

std::string HelpFilePath(const Program& program) {
  const std::string& log_path = program.settings.log_path;
  if (!log_path.empty()) {
    std::string in_logs = LogDir(log_path).HelpFile();
    if (host::Exists(in_logs)) return in_logs;
  }
  // Returned without an existence check, so callers may get a path to no file.
  return host::JoinPath(program.install_dir, kHelpFileName);
}

void ShowHelpTopic(Program& program, std::string_view keyword) {
  const std::string viewer =
      host::JoinPath(program.install_dir, host::ExecutableName(kHelpViewerName));
  if (host::StartProgram(viewer, {host::NativePath(HelpFilePath(program)), std::string(keyword)}) ==
      host::IoError::None) {
    return;
  }
  // Without a message handler, a failed start goes unreported and the caller learns nothing.
  if (program.messages) {
    program.messages->Show("The help viewer " + host::NativePath(viewer) + " cannot be started.",
                           kMainTitle, Icon::Exclamation, Buttons::Ok);
  }
}

}  // namespace nv
