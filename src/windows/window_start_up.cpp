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
void ReportUnreadFiles(const ScanReport& scan, Messages* messages) {
  if (scan.Complete() || !messages) return;
  std::string text = "These files could not be read, so the list shows only what was:";
  for (const std::string& unread : UnreadDescriptions(scan)) text += "\n" + unread;
  messages->Show(text, kMainTitle, Icon::Exclamation, Buttons::Ok);
}

// An unreadable NVTALLY.INI or one without a log path is set up again, as a missing one is.
class WindowStartUpSteps : public StartUpSteps {
 public:
  bool ShowSetupDialog(Program& program) override { return SetupDialog::ShowAtStart(program); }
  bool BadConfiguration(Program& program, host::IoError) override {
    return SetupDialog::ShowAtStart(program);
  }
  std::vector<std::string> FinishRewrites(Program& program) override {
    return FinishRewritesStep(program);
  }
};

}  // namespace

std::optional<int> RunWindowStartUp(MainWindow& form) {
  const auto centre = [&form] { CentreOnScreen(form, 0); };
  WindowStartUpSteps steps;
  ModeSteps mode;
  mode.trim_logs = [centre](Program& program) { TrimLogs(program, centre); };
  mode.centre_main_window = centre;
  mode.fill_main_window = [&form](Program&) { form.ShowStartingReport(); };
  const std::optional<int> ended = RunStartUp(form.program(), steps, mode);
  if (!ended) ReportUnreadFiles(form.program().scan, form.program().messages);
  return ended;
}

}  // namespace nv
