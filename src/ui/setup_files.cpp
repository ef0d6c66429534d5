#include "ui/setup_files.h"

#include "core/scan.h"
#include "core/text.h"
#include "platform/host.h"

namespace nv {

namespace {

bool WriteWhole(const std::string& path, const std::string& bytes) {
  host::File file;
  return host::Open(path, host::OpenMode::Write, file) == host::IoError::None &&
         host::Write(file, bytes.data(), bytes.size()) == host::IoError::None &&
         host::Flush(file) == host::IoError::None;
}

// The configuration is trusted as soon as it exists, so it appears whole or not at all.
bool WriteConfiguration(const std::string& program_dir, const Settings& typed) {
  const std::string path = host::JoinPath(program_dir, kConfigFileName);
  const std::string fresh = path + ".NEW";
  if (WriteWhole(fresh, FormatSettings(typed)) &&
      host::Replace(fresh, path) == host::IoError::None) {
    return true;
  }
  host::Remove(fresh);
  return false;
}

}  // namespace

std::string CheckBatchLine(std::string_view log_path) {
  const std::string dir(log_path);
  return "DIR /B \"" + host::JoinPath(dir, "ACTIVITY.*") + "\" > \"" +
         host::JoinPath(dir, kLogListName) + "\"";
}

SetupFailure WriteSetupFiles(Program& program, const Settings& typed) {
  CloseEveryFile(program);
  if (!WriteConfiguration(program.program_dir, typed)) return SetupFailure::Configuration;

  const std::string log_path(Trim(typed.log_path));
  program.settings.log_path = log_path;
  if (!WriteWhole(host::JoinPath(log_path, kLastTrimFileName), program.today_key + "\r\n")) {
    return SetupFailure::LastTrimDay;
  }
  // A quote in the path would end the quoting early; no directory of the BBS's host has one.
  const std::string batch = host::JoinPath(log_path, kCheckBatchName);
  if (Contains(log_path, "\"") || !WriteWhole(batch, CheckBatchLine(log_path) + "\r\n")) {
    return SetupFailure::ListingFile;
  }
  if (host::StartBatchFile(batch) != host::IoError::None) return SetupFailure::ListingStart;
  return SetupFailure::None;
}

}  // namespace nv
