// What the program's session gives it: the arguments, the day, the desktop.
#include <string>

#include "platform/host_errors_win32.h"

namespace host {

// No package installs the program on Windows: NVTALLY.INI lies beside it.
bool UserProgramDirectory(std::string&) { return false; }

// The command line as Windows keeps it, after the program's name and the blanks that follow it;
// the rest is taken as typed, quotes and all.
std::string ArgumentText(int, char**) {
  const std::string_view line = GetCommandLineA();
  size_t i = 0;
  if (!line.empty() && line[0] == '"') {
    const auto close = line.find('"', 1);
    i = close == std::string_view::npos ? line.size() : close + 1;
  } else {
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
  }
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  return std::string(line.substr(i));
}

Date SystemToday() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  return Date{local.wYear, local.wMonth, local.wDay};
}

bool HasDisplay() { return true; }

}  // namespace host
