/*
 * Sorts command-line arguments into switches, requests for usage or version, and unknown ones, and
 * prints what such a request asks for. ParseFlags hands what is no switch to AskedForInfo, and the
 * request it leaves in `info` is what AnswerInfo takes. Ending the program and choosing its status
 * are left to the caller.
 */
#include "core/usage.h"

#include <cstdio>

#include "core/text.h"
#include "platform/host.h"

namespace nv {

InfoRequest AskedForInfo(std::string_view argument_text) {
  const std::string_view asked = Trim(argument_text);
  if (asked == "--help" || asked == "-h" || asked == "/?") return InfoRequest::Help;
  if (asked == "--version") return InfoRequest::Version;
  return InfoRequest::None;
}

void ParseFlags(const std::vector<std::string>& args, std::initializer_list<OptionFlag> flags,
                InfoRequest& info, std::string& bad) {
  for (const std::string& arg : args) {
    bool known = false;
    for (const OptionFlag& flag : flags) {
      // Nothing is set to false here, so a switch not given keeps the value its bool came with.
      if (arg == flag.spelling) *flag.set = known = true;
    }
    if (known) continue;
    if (const InfoRequest asked = AskedForInfo(arg); asked != InfoRequest::None) {
      // A later request replaces an earlier one: --help --version leaves Version.
      info = asked;
    } else if (bad.empty()) {
      bad = arg;
    }
  }
}

std::string UsageText(std::string_view text, std::span<const ExitStatusRow> rows) {
  std::string usage(text);
  usage += "\nExit status:\n";
  for (const ExitStatusRow& row : rows) {
    usage += "  " + std::to_string(row.status) + "  " + row.meaning + "\n";
  }
  return usage;
}

std::string VersionText(std::string_view program) {
  return std::string(program) + " " + NVTALLY_VERSION + "\n";
}

bool AnswerInfo(InfoRequest asked, std::string_view program, std::string_view usage,
                std::span<const ExitStatusRow> rows) {
  if (asked == InfoRequest::None) return false;
  host::UseParentConsole();
  const std::string text =
      asked == InfoRequest::Help ? UsageText(usage, rows) : VersionText(program);
  std::fputs(text.c_str(), stdout);
  return true;
}

}  // namespace nv
