// A stand-in for nvtally-help in a program directory: a script that writes the arguments it was
// started with, one a line, to "viewer-arguments" beside it. The help tests check what a help
// request hands the viewer without showing a viewer.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace nvtest {

inline std::string InstallFakeHelpViewer(const std::string& program_dir) {
  const std::string script = program_dir + "/nvtally-help";
  const std::string out = program_dir + "/viewer-arguments";
  WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + out + ".tmp' && mv '" + out +
                        ".tmp' '" + out + "'\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  return out;
}

// The arguments of the viewer's start, once it has written them; nullopt if it never ran.
inline std::optional<std::vector<std::string>> ViewerArguments(const std::string& out) {
  for (int i = 0; i < 500 && !FileExists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!FileExists(out)) return std::nullopt;
  std::vector<std::string> arguments;
  const std::string text = ReadFile(out);
  for (size_t at = 0, lf; (lf = text.find('\n', at)) != std::string::npos; at = lf + 1)
    arguments.push_back(text.substr(at, lf - at));
  std::filesystem::remove(out);
  return arguments;
}

}  // namespace nvtest
