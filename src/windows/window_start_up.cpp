#include "windows/window_start_up.h"

#include "core/messages.h"
#include "core/startup.h"
#include "maintenance/finish_rewrites.h"
#include "maintenance/trim_logs.h"
#include "widgets/centre_on_screen.h"
#include "windows/setup_dialog.h"

namespace nv {

namespace {

// The list shows what was read; the SysOp hears once what was not, so no caller goes missing
// without a word.
void ReportUnreadFiles(Program& program) {
  if (program.scan.Complete() || !program.messages) return;
  std::string text = "These files could not be read, so the list shows only what was:";
  for (const std::string& unread : UnreadDescriptions(program.scan)) text += "\n" + unread;
  program.messages->Show(text, kMainTitle, Icon::Exclamation, Buttons::Ok);
}

}  // namespace

std::optional<int> RunWindowStartUp(MainWindow& form) {
  const auto centre = [&form] { CentreOnScreen(form, 0); };
  StartUpSteps steps;
  steps.show_setup_dialog = [](Program& program) { return SetupDialog::ShowAtStart(program); };
  // An unreadable NVTALLY.INI or one without a log path is set up again, as a missing one is.
  steps.bad_configuration = [](Program& program, host::IoError) {
    return SetupDialog::ShowAtStart(program);
  };
  steps.finish_rewrites = FinishRewritesStep;
  steps.trim_logs = [centre](Program& program) { TrimLogs(program, centre); };
  steps.centre_main_window = centre;
  steps.fill_main_window = [&form](Program&) { form.ShowStartingReport(); };
  const std::optional<int> ended = RunStartUp(form.program(), steps);
  if (!ended) ReportUnreadFiles(form.program());
  return ended;
}

}  // namespace nv
