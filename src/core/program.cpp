#include "core/program.h"

#include "core/text.h"

namespace nv {

// The parser's CurrentLog is open only while a scan reads it, and closes with its parser.
void CloseEveryFile(Program& program) { CloseEveryFile(program.tally); }

LogsToRead ReadingOf(const Program& program) {
  return {program.settings.log_path, program.today_key, program.log_waits, program.log_threads,
          program.messages};
}

bool TrimmerTest(std::string_view argument_text) { return Upper(Trim(argument_text)) != "OUTPUT"; }

bool BatchTest(std::string_view argument_text) { return Upper(argument_text) == "OUTPUT"; }

}  // namespace nv
