/*
 * Closes the run's open files and tests the argument text, where only TrimmerTest ignores blanks
 * around the word OUTPUT.
 */
#include "core/program.h"

#include "core/text.h"

namespace nv {

void CloseEveryFile(Program& program) {
  host::Close(program.parser.current_log);
  CloseTallyFiles(program.tally);
}

bool TrimmerTest(std::string_view argument_text) { return Upper(Trim(argument_text)) != "OUTPUT"; }

bool BatchTest(std::string_view argument_text) { return Upper(argument_text) == "OUTPUT"; }

}  // namespace nv
