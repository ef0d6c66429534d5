// The help requests: Help > Contents and Setup Help open the help file at a topic by keyword, in
// the help viewer, a program of its own that is started and never waited for.
#pragma once

#include <string>
#include <string_view>

#include "core/messages.h"

namespace nv {

inline constexpr char kHelpViewerName[] = "nvtally-help";

// The help file a request opens, looked for anew at each request: LogPath + "\NVTALLY.HLP" when
// it is there, else the copy installed beside the program, so help works before the first Save.
std::string HelpFilePath(const std::string& log_path, const std::string& install_dir);

// Starts the viewer on the help file at the keyword's topic. The viewer tells of a missing file
// or keyword itself; only a viewer that cannot be started is told here, through `messages`. The
// log path is the one in force at the request, as the setup dialog's Save may have changed it.
void ShowHelpTopic(const std::string& log_path, const std::string& install_dir, Messages* messages,
                   std::string_view keyword);

}  // namespace nv
