// What every program a SysOp runs answers to --help and --version: its usage, which ends with the
// table of its exit statuses (its manual page holds the same table), and its version.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nv {

enum class InfoRequest { None, Help, Version };

// The argument text, blanks trimmed, is exactly "--help", "-h", "/?" or "--version". Any other
// text keeps its own meaning, so "--help me" is not a request for help.
InfoRequest AskedForInfo(std::string_view argument_text);

// A companion's switches: each argument is one of `flags` (a flag may have several spellings,
// "--verbose" and "-v"), a request for --help or --version (`info`), or else the first such
// argument goes to `bad`.
struct OptionFlag {
  std::string_view spelling;
  bool* set;
};
void ParseFlags(const std::vector<std::string>& args, std::initializer_list<OptionFlag> flags,
                InfoRequest& info, std::string& bad);

struct ExitStatusRow {
  int status;
  const char* meaning;
};

// `text` (the synopsis and what the program does), then "Exit status:" and a line per row.
std::string UsageText(std::string_view text, std::span<const ExitStatusRow> rows);

// "nvtally-trim 1.0.0".
std::string VersionText(std::string_view program);

// Prints what `asked` asks for on standard output (for a program without a console of its own,
// on the console it was started from); false for InfoRequest::None.
bool AnswerInfo(InfoRequest asked, std::string_view program, std::string_view usage,
                std::span<const ExitStatusRow> rows);

}  // namespace nv
