/*
 * Hands start-up its window-side work as callbacks bound to one form; RunStartUp decides which of
 * them run and when, and its result is returned unchanged.
 */
#include "ui/window_start_up.h"

#include "core/messages.h"
#include "core/startup.h"
#include "maintenance/trim_logs.h"
#include "ui/ansi_text.h"
#include "ui/centre_on_screen.h"
#include "ui/report_view.h"
#include "ui/setup_dialog.h"

namespace nv {

std::optional<int> RunWindowStartUp(Form1& form) {
  // Holds `form` by reference even in the copies given to the steps, so the form must outlive
  // them.
  const auto centre = [&form] { CentreOnScreen(*form.window, 0); };
  StartUpSteps steps;
  steps.show_setup_dialog = [](Program& program) { return ShowSetupDialogAtStart(program); };
  steps.trim_logs = [centre](Program& program) { TrimLogs(program, centre); };
  steps.centre_main_window = centre;
  steps.fill_main_window = [&form](Program&) {
    form.window->setWindowTitle(FromAnsi(kMainTitle));
    FillCallerList(form, true);
  };
  return RunStartUp(*form.program, steps);
}

}  // namespace nv
