#include "core/startup.h"

#include "core/today_key.h"

namespace nv {

std::optional<int> RunStartUp(Program& program, const StartUpSteps& steps) {
  program.today_key = MakeTodayKey(program.today);

  const std::string config = host::JoinPath(program.program_dir, kConfigFileName);
  while (!host::Exists(config)) {
    if (!steps.show_setup_dialog || !steps.show_setup_dialog(program)) return kExitNoConfiguration;
  }

  CloseEveryFile(program);
  program.settings = LoadSettings(program.program_dir);

  if (TrimmerTest(program.argument_text) && steps.trim_logs) steps.trim_logs(program);
  if (steps.centre_main_window) steps.centre_main_window();

  program.parser.session_open = false;
  if (!ScanActivityLogs(program)) return kExitParserFailure;

  if (BatchTest(program.argument_text)) {
    return steps.write_bulletins ? steps.write_bulletins(program) : kExitOk;
  }
  if (steps.fill_main_window) steps.fill_main_window(program);
  return std::nullopt;
}

}  // namespace nv
