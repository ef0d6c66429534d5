#include "maintenance/trim_logs.h"

#include "core/line_reader.h"
#include "core/replace_file.h"
#include "core/text.h"
#include "core/work_files.h"
#include "maintenance/cutoff_key.h"
#include "maintenance/log_trim.h"

namespace nv {

namespace {

constexpr char kTitle[] = "NVTally Log Trimmer";

// The day of the last trim as its one field, or false when it cannot be read.
bool ReadLastTrim(const std::string& log_path, std::string& day) {
  host::File file;
  if (host::Open(host::JoinPath(log_path, kLastTrimFileName), host::OpenMode::Read, file) !=
      host::IoError::None) {
    return false;
  }
  LineReader reader(file);
  return reader.ReadField(day) && reader.error() == host::IoError::None;
}

bool TrimActivityLogs(const std::string& log_path, const std::string& cutoff_key) {
  host::File list_file;
  if (host::Open(host::JoinPath(log_path, kLogListName), host::OpenMode::Read, list_file) !=
      host::IoError::None) {
    return false;
  }
  LineReader list(list_file);
  std::string name;
  while (list.ReadField(name)) {
    if (IsWorkFileName(name)) continue;
    const LogTrim trim{host::JoinPath(log_path, name), host::JoinPath(log_path, kActivityCopyName),
                       cutoff_key, LastLine::DropBlank};
    if (TrimLog(trim) != host::IoError::None) return false;
  }
  return list.error() == host::IoError::None;
}

// Replaced whole, so a kill leaves the old day or the new one, never an empty file that would
// keep the trimmer from ever running again.
bool WriteLastTrim(const std::string& log_path, const std::string& today_key) {
  return ReplaceFileWith(host::JoinPath(log_path, kLastTrimFileName), today_key + "\r\n") ==
         host::IoError::None;
}

// The trim from its test of the last trim's day to its message. A failure ends it at once,
// silently: what was trimmed stays trimmed, and the day of the last trim stays as it was.
void RunTrim(Program& program, const std::function<void()>& centre_main_window) {
  const std::string& log_path = program.settings.log_path;
  CloseEveryFile(program);
  std::string last_trim;
  if (!ReadLastTrim(log_path, last_trim)) return;
  if (Trim(last_trim) == Trim(program.today_key)) return;
  if (centre_main_window) centre_main_window();

  const std::string_view trim_days = Trim(program.settings.trim_days);
  const std::optional<std::string> cutoff_key = CutoffKey(program.today, trim_days);
  if (!cutoff_key) return;
  if (!TrimActivityLogs(log_path, *cutoff_key)) return;
  const LogTrim server{host::JoinPath(log_path, kServerLogName),
                       host::JoinPath(log_path, kServerCopyName), *cutoff_key, LastLine::Keep};
  if (TrimLog(server) != host::IoError::None) return;
  if (!WriteLastTrim(log_path, program.today_key)) return;

  // Start-up trims only outside a batch run, so the message always has a SysOp to read it.
  if (program.messages) {
    const std::string text = "Activity And Server Logs Have Been Trimmed To " +
                             std::string(trim_days) + " Days From " + *cutoff_key + " To " +
                             program.today_key + ".";
    program.messages->Show(text, kTitle, Icon::Information, Buttons::Ok);
  }
}

}  // namespace

void TrimLogs(Program& program, const std::function<void()>& centre_main_window) {
  const std::string_view trim_days = Trim(program.settings.trim_days);
  if (trim_days.empty() || Upper(trim_days) == "NONE") return;
  RunTrim(program, centre_main_window);
  CloseEveryFile(program);
}

}  // namespace nv
