#include "core/program.h"

#include "core/text.h"

namespace nv {

// The parser's CurrentLog is open only while a scan reads it, and closes with its parser.
void CloseEveryFile(Program& program) { CloseTallyFiles(program.tally); }

bool TrimmerTest(std::string_view argument_text) { return Upper(Trim(argument_text)) != "OUTPUT"; }

bool BatchTest(std::string_view argument_text) { return Upper(argument_text) == "OUTPUT"; }

}  // namespace nv
