// nvtally-live: the bulletins that follow the board, for a service manager or a logon task. It
// reads NVTALLY.INI as nvtally does, then runs until it is stopped: at every change of a listed
// log or of the log list (and every 1.5 s besides, for file systems that send no notice, and
// for the midnight) it looks at the board and replaces each bulletin whose text changed
// (live_bulletins.h). One runs per log directory.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/usage.h"

namespace nv {

// Beside the batch run's statuses, which --once gives as "nvtally OUTPUT" would.
inline constexpr int kLiveUsage = 8;  // a bad option

struct LiveOptions {
  bool once = false;                     // write the bulletins once and end
  bool verbose = false;                  // tell each write on standard output
  InfoRequest info = InfoRequest::None;  // --help or --version
  std::string bad;                       // an argument that is no option, or empty
};

LiveOptions ParseLiveOptions(const std::vector<std::string>& args);

// What the run tells: `say` on standard output (only with --verbose), `complain` on standard
// error; each gets one line without its end.
struct LiveReporter {
  std::function<void(const std::string&)> say;
  std::function<void(const std::string&)> complain;
};

// The run, for `program` with its directory set; the result is the exit status.
int RunLiveProgram(Program& program, const LiveOptions& options, const LiveReporter& report);

extern const char kLiveUsageText[];
std::span<const ExitStatusRow> LiveExitStatuses();

}  // namespace nv
