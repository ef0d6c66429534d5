#include "maintenance/trim_logs.h"

#include "core/failure_text.h"
#include "core/line_reader.h"
#include "core/replace_file.h"
#include "core/text.h"
#include "core/work_files.h"
#include "maintenance/cutoff_key.h"
#include "maintenance/trim_one_log.h"
#include "trends/trim_history.h"

namespace nv {

namespace {

constexpr char kTitle[] = "NVTally Log Trimmer";

TrimResult Ended(TrimOutcome outcome) {
  TrimResult result;
  result.outcome = outcome;
  return result;
}

TrimResult Failed(TrimOutcome outcome, std::string file, host::IoError error) {
  return TrimResult{outcome, std::move(file), error, {}, {}};
}

// The day of the last trim as its one field; `error` None with false: the file holds no field.
bool ReadLastTrim(const std::string& path, std::string& day, host::IoError& error) {
  host::File file;
  error = host::Open(path, host::OpenMode::Read, file);
  if (error != host::IoError::None) return false;
  LineReader reader(file);
  const bool read = reader.ReadField(day);
  error = reader.error();
  return read && error == host::IoError::None;
}

std::optional<TrimResult> TrimActivityLogs(const Program& program, const std::string& log_path,
                                           const std::string& cutoff_key,
                                           const RewriteOptions& options) {
  const LogDir logs(log_path);
  const std::string list_path = logs.LogList();
  host::File list_file;
  if (auto err = host::Open(list_path, host::OpenMode::Read, list_file);
      err != host::IoError::None) {
    return Failed(TrimOutcome::LogListFailed, list_path, err);
  }
  LineReader list(list_file);
  std::string name;
  while (list.ReadField(name)) {
    if (IsWorkFileName(name)) continue;
    const OneLogTrim trim{logs.File(name), logs.ActivityJournal(), cutoff_key, LastLine::DropBlank};
    CutStart cut;
    if (auto err = TrimOneLog(trim, options, &cut); err != host::IoError::None) {
      return Failed(TrimOutcome::LogFailed, trim.log, err);
    }
    // Best effort: a reading that cannot go on from where it stopped reads the log whole.
    if (cut.bytes > 0)
      trends::NoteTrimCut(program.program_dir, name, cut.bytes, cut.before, cut.after);
  }
  if (list.error() != host::IoError::None) {
    return Failed(TrimOutcome::LogListFailed, list_path, list.error());
  }
  return std::nullopt;
}

// The trim from its test of the last trim's day on. A failure ends it at once: what was trimmed
// stays trimmed, and the day of the last trim stays as it was.
TrimResult RunTrim(Program& program, const std::function<void()>& before_trim) {
  const std::string& log_path = program.settings.log_path;
  CloseEveryFile(program);
  const LogDir logs(log_path);
  const std::string last_trim_path = logs.LastTrimFile();
  std::string last_trim;
  host::IoError error = host::IoError::None;
  if (!ReadLastTrim(last_trim_path, last_trim, error)) {
    return Failed(TrimOutcome::NoLastTrim, last_trim_path, error);
  }
  if (Trim(last_trim) == Trim(program.today_key)) return Ended(TrimOutcome::DoneToday);
  if (before_trim) before_trim();

  const std::optional<std::string> cutoff_key =
      CutoffKey(program.today, Trim(program.settings.trim_days));
  if (!cutoff_key) return Ended(TrimOutcome::NotWanted);
  if (std::optional<trends::HistoryFailure> failed = trends::StoreDaysBeforeTrim(
          program.settings, program.program_dir, program.today, *cutoff_key)) {
    TrimResult result = Failed(TrimOutcome::HistoryFailed, failed->file, host::IoError::Other);
    result.why = failed->why;
    return result;
  }
  // The logs' locks are waited for as their readers wait for them.
  RewriteOptions options;
  options.lock_wait = program.log_waits.lock;
  if (std::optional<TrimResult> failed =
          TrimActivityLogs(program, log_path, *cutoff_key, options)) {
    return *failed;
  }
  const OneLogTrim server{logs.ServerLog(), logs.ServerJournal(), *cutoff_key, LastLine::Keep};
  if (auto err = TrimOneLog(server, options); err != host::IoError::None) {
    return Failed(TrimOutcome::LogFailed, server.log, err);
  }
  if (auto err = WriteLastTrim(log_path, program.today_key); err != host::IoError::None) {
    return Failed(TrimOutcome::DayNotWritten, last_trim_path, err);
  }
  return TrimResult{TrimOutcome::Trimmed, {}, host::IoError::None, *cutoff_key, {}};
}

}  // namespace

// Replaced whole, so a kill leaves the old day or the new one, never an empty file that would
// keep the trimmer from ever running again.
host::IoError WriteLastTrim(const std::string& log_path, const std::string& today_key) {
  return ReplaceFileWith(LogDir(log_path).LastTrimFile(), today_key + "\r\n");
}

TrimResult TrimLogsOnce(Program& program, const std::function<void()>& before_trim) {
  const std::string_view trim_days = Trim(program.settings.trim_days);
  if (trim_days.empty() || Upper(trim_days) == "NONE") return Ended(TrimOutcome::NotWanted);
  TrimResult result = RunTrim(program, before_trim);
  CloseEveryFile(program);
  return result;
}

std::string TrimmedText(const Settings& settings, const std::string& today_key,
                        const TrimResult& result) {
  return "Activity And Server Logs Have Been Trimmed To " + std::string(Trim(settings.trim_days)) +
         " Days From " + result.cutoff_key + " To " + today_key + ".";
}

void TrimLogs(Program& program, const std::function<void()>& centre_main_window) {
  const TrimResult result = TrimLogsOnce(program, centre_main_window);
  // Start-up trims only outside a batch run, so the message always has a SysOp to read it; a
  // failure is silent there, and the next start tries again.
  if (result.outcome == TrimOutcome::Trimmed && program.messages) {
    program.messages->Show(TrimmedText(program.settings, program.today_key, result), kTitle,
                           Icon::Information, Buttons::Ok);
  }
  // Unlike a locked log, a history that cannot take the days stops every later trim too: the
  // SysOp is told, once a start, which file keeps the logs from being trimmed.
  if (result.outcome == TrimOutcome::HistoryFailed && program.messages) {
    program.messages->Show("The Logs Were Not Trimmed, So That No Day Is Lost: " +
                               QuotedPath(result.file) + " " + result.why + ".",
                           kTitle, Icon::Exclamation, Buttons::Ok);
  }
}

}  // namespace nv
