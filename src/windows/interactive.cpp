#include "windows/interactive.h"

#include <QApplication>
#include <cstdio>

#include "core/startup.h"
#include "platform/host.h"
#include "widgets/program_icon.h"
#include "widgets/qt_messages.h"
#include "windows/main_window.h"
#include "windows/window_start_up.h"

namespace nv {

int RunInteractive(int argc, char** argv, Program& program) {
  // Without a display the toolkit would abort; a scheduler gets a reason and a status instead.
  if (!host::HasDisplay()) {
    std::fprintf(stderr,
                 "nvtally: no display to show the windows on; start it on the desktop, or run "
                 "\"nvtally OUTPUT\" for the bulletins\n");
    return kExitNoDisplay;
  }
  QApplication app(argc, argv);
  // The windows set the icon themselves; this gives it to the system's dialogs too.
  QApplication::setWindowIcon(ProgramIcon());
  // The program ends by its own Quit actions and by the main window's close control, never
  // because the setup dialog of a first start was the last window open.
  app.setQuitOnLastWindowClosed(false);
  QtMessages messages;
  program.messages = &messages;

  int status = kExitOk;
  {
    MainWindow window(program);
    window.SetEndProgram([](int code) { QCoreApplication::exit(code); });
    if (const std::optional<int> ended = RunWindowStartUp(window)) {
      status = *ended;
    } else {
      window.show();
      status = app.exec();
    }
  }
  CloseEveryFile(program);
  program.messages = nullptr;
  return status;
}

}  // namespace nv
