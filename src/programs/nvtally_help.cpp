// nvtally-help FILE [KEYWORD]: the help viewer, a program of its own that nvtally starts and
// does not wait for. Without a keyword it opens the file's first topic.
#include <QApplication>

#include "widgets/ansi_text.h"
#include "windows/help_viewer.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const std::unique_ptr<nv::HelpViewer> viewer = nv::BuildHelpViewer();
  // The arguments come in the system's code page, as nvtally's own paths are.
  const std::string path = argc > 1 ? argv[1] : "";
  const std::string keyword = argc > 2 ? argv[2] : "";
  nv::OpenHelp(*viewer, path.empty() ? std::string(nv::kHelpFileName) : path, keyword);
  viewer->window->show();
  return app.exec();
}
