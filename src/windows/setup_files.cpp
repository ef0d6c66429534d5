#include "windows/setup_files.h"

#include "core/replace_file.h"
#include "core/scan.h"
#include "core/text.h"
#include "core/work_files.h"
#include "help/help_file.h"
#include "help/read_help_file.h"
#include "platform/host.h"
#include "reports/bulletin_paths.h"

namespace nv {

namespace {

// Each file is trusted as soon as it exists, so it appears whole or not at all.
bool WriteWhole(const std::string& path, const std::string& bytes) {
  return ReplaceFileWith(path, bytes) == host::IoError::None;
}

// The help file that came with the program, placed where help requests look first, so a SysOp who
// extends it edits the copy among the logs. One that is already there is the SysOp's: it stays.
// Help still works from the bundled copy when this fails, so a failure here is no failure of Save.
void PlaceHelpFile(const std::string& install_dir, const std::string& log_path) {
  const std::string placed = LogDir(log_path).HelpFile();
  if (host::Exists(placed)) return;
  std::string bytes;
  if (ReadHelpFile(host::JoinPath(install_dir, kHelpFileName), bytes) != host::IoError::None) {
    return;
  }
  WriteWhole(placed, bytes);
}

}  // namespace

std::string CheckBatchLine(std::string_view log_path) {
  const std::string dir(log_path);
  return "DIR /B \"" + host::JoinPath(dir, "ACTIVITY.*") + "\" > \"" + LogDir(dir).LogList() + "\"";
}

LogPathProblem ListingPathProblem(std::string_view log_path) {
  if (Contains(log_path, "\"")) return LogPathProblem::Quote;
  std::string text;
  if (!host::BatchFileText(CheckBatchLine(log_path), text)) return LogPathProblem::CodePage;
  return LogPathProblem::None;
}

SetupFailure WriteSetupFiles(Program& program, const Settings& typed, ListingStart start) {
  CloseEveryFile(program);
  // Without a log path the program's files would go to the root of the disk, and start-up would
  // refuse the configuration at once.
  if (Trim(typed.log_path).empty()) return SetupFailure::NoLogPath;
  // A configuration whose log list could never be made is not saved at all, so the SysOp mends
  // the path while it is still in the box.
  if (ListingPathProblem(Trim(typed.log_path)) != LogPathProblem::None) {
    return SetupFailure::LogPath;
  }
  if (FindBulletinClash(typed, program.program_dir)) return SetupFailure::BulletinPath;
  if (!WriteWhole(host::JoinPath(program.program_dir, kConfigFileName), FormatSettings(typed))) {
    return SetupFailure::Configuration;
  }

  const std::string log_path(Trim(typed.log_path));
  program.settings.log_path = log_path;
  if (!WriteWhole(LogDir(log_path).LastTrimFile(), program.today_key + "\r\n")) {
    return SetupFailure::LastTrimDay;
  }
  PlaceHelpFile(program.install_dir, log_path);
  const std::string batch = LogDir(log_path).CheckBatch();
  std::string line;
  if (!host::BatchFileText(CheckBatchLine(log_path) + "\r\n", line) || !WriteWhole(batch, line)) {
    return SetupFailure::ListingFile;
  }
  const host::IoError started = start == ListingStart::Waited
                                    ? host::StartBatchFileAndWait(batch, kListingWait)
                                    : host::StartBatchFile(batch);
  if (started != host::IoError::None) return SetupFailure::ListingStart;
  return SetupFailure::None;
}

}  // namespace nv
