// nvtally-help [FILE [KEYWORD]]: the help viewer, a program of its own that nvtally starts and
// does not wait for. Without a keyword it opens the file's first topic; without a file, the help
// file that came with it.
#include <QApplication>
#include <cstdio>

#include "core/startup.h"
#include "core/usage.h"
#include "platform/host.h"
#include "widgets/ansi_text.h"
#include "windows/help_viewer.h"

namespace {

constexpr char kUsage[] =
    "usage: nvtally-help [FILE [KEYWORD]]\n"
    "       nvtally-help --help | --version\n"
    "\n"
    "Shows the help file FILE at the topic of KEYWORD, or at its first topic, in a window.\n"
    "Without FILE it shows the help file NVTALLY.HLP that came with the program, beside it.\n";

constexpr nv::ExitStatusRow kExitStatuses[] = {
    {nv::kExitOk, "the viewer was closed"},
    {nv::kExitNoDisplay, "no display to show the viewer on"},
};

}  // namespace

int main(int argc, char** argv) {
  if (nv::AnswerInfo(nv::AskedForInfo(host::ArgumentText(argc, argv)), "nvtally-help", kUsage,
                     kExitStatuses)) {
    return nv::kExitOk;
  }
  // Without a display the toolkit would abort the process.
  if (!host::HasDisplay()) {
    host::UseParentConsole();
    std::fprintf(stderr, "nvtally-help: no display to show the help on\n");
    return nv::kExitNoDisplay;
  }
  QApplication app(argc, argv);
  nv::HelpViewer viewer;
  // The arguments come in the system's code page, as nvtally's own paths are.
  const std::string path = argc > 1 ? argv[1] : "";
  const std::string keyword = argc > 2 ? argv[2] : "";
  viewer.OpenHelp(
      path.empty() ? host::JoinPath(host::ExecutableDirectory(), nv::kHelpFileName) : path,
      keyword);
  viewer.show();
  return app.exec();
}
