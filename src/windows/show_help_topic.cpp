/*
 * Opens the help viewer at a keyword, preferring the help file in the log directory to the
 * installed one.
 */
#include "windows/show_help_topic.h"

#include "core/work_files.h"
#include "help/help_file.h"
#include "platform/host.h"

namespace nv {

std::string HelpFilePath(const std::string& log_path, const std::string& install_dir) {
  // With no log path set, the lookup in the log directory is skipped and the installed copy is
  // named without testing that it exists.
  if (!log_path.empty()) {
    std::string in_logs = LogDir(log_path).HelpFile();
    if (host::Exists(in_logs)) return in_logs;
  }
  return host::JoinPath(install_dir, kHelpFileName);
}

void ShowHelpTopic(const std::string& log_path, const std::string& install_dir, Messages* messages,
                   std::string_view keyword) {
  const std::string viewer = host::JoinPath(install_dir, host::ExecutableName(kHelpViewerName));
  if (host::StartProgram(viewer, {host::NativePath(HelpFilePath(log_path, install_dir)),
                                  std::string(keyword)}) == host::IoError::None) {
    return;
  }
  // With a null `messages` a failed start passes silently.
  if (messages) {
    messages->Show("The help viewer " + host::NativePath(viewer) + " cannot be started.",
                   kMainTitle, Icon::Exclamation, Buttons::Ok);
  }
}

}  // namespace nv
