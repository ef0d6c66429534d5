/*
 * Loads the settings for a run without windows and words the reason when they cannot be used.
 * LoadUsableSettings looks for the file, then reads it and trims the log path; a missing file gets
 * one line, a failed read or an empty path the other. BadConfigurationLine tells those last two
 * apart by the error alone.
 */
#include "core/configuration_lines.h"

#include "core/failure_text.h"
#include "core/settings.h"
#include "core/text.h"

namespace nv {

namespace {

// The package's programs share one directory per user; a BBS of its own is one command away.
std::string HowToSetUp() {
  std::string how = "start nvtally once without arguments on a display to set it up";
  if (host::InstalledByPackage()) {
    how += ", or make a directory for the BBS with nvtally-instance and run its launchers";
  }
  return how;
}

}  // namespace

std::string NoConfigurationLine(std::string_view program, std::string_view program_dir) {
  return std::string(program) + ": no " + kConfigFileName + " in " + QuotedPath(program_dir) +
         "; " + HowToSetUp();
}

std::string BadConfigurationLine(std::string_view program, std::string_view program_dir,
                                 host::IoError error) {
  const std::string config = QuotedPath(host::JoinPath(program_dir, kConfigFileName));
  if (error != host::IoError::None) {
    return std::string(program) + ": cannot read " + config + ": " + ReasonText(error);
  }
  return std::string(program) + ": " + config +
         " has an empty log path (line 4, LogPath): put the BBS's log directory there, or start "
         "nvtally without arguments on a display to set it up";
}

std::optional<std::string> LoadUsableSettings(std::string_view program,
                                              const std::string& program_dir, Settings& settings) {
  // Tested before loading, so that a missing file brings the advice on setting up rather than a
  // read error; `settings` is then left untouched.
  if (!host::Exists(host::JoinPath(program_dir, kConfigFileName))) {
    return NoConfigurationLine(program, program_dir);
  }
  host::IoError error = host::IoError::None;
  settings = LoadSettings(program_dir, &error);
  // Trimmed before the test below, so a path of blanks alone counts as empty.
  settings.log_path = std::string(Trim(settings.log_path));
  if (error == host::IoError::None && !settings.log_path.empty()) return std::nullopt;
  return BadConfigurationLine(program, program_dir, error);
}

}  // namespace nv
