#include "core/usage.h"

#include "core/text.h"

namespace nv {

InfoRequest AskedForInfo(std::string_view argument_text) {
  const std::string_view asked = Trim(argument_text);
  if (asked == "--help" || asked == "-h" || asked == "/?") return InfoRequest::Help;
  if (asked == "--version") return InfoRequest::Version;
  return InfoRequest::None;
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

}  // namespace nv
