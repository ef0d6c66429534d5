#include "maintenance/trim_program.h"

#include "core/configuration_lines.h"
#include "core/failure_text.h"
#include "core/run_lock.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/today_key.h"
#include "core/unlisted_logs.h"
#include "core/work_files.h"
#include "maintenance/finish_rewrites.h"
#include "maintenance/trim_logs.h"

namespace nv {

namespace {

constexpr char kName[] = "nvtally-trim";

constexpr ExitStatusRow kExitStatuses[] = {
    {kTrimOk, "trimmed, nothing to do today, or NVTALLY.DAT made: the first trim comes tomorrow"},
    {kTrimFailed, "a log or NVTALLY.DAT could not be trimmed, read or written: named"},
    {kTrimUsage, "a bad option"},
    {kTrimNoConfiguration, "no usable NVTALLY.INI: none, unreadable, or line 4 empty"},
    {kTrimRunLockHeld, "another run held the tally files after a minute's wait"},
    {kTrimNoLogList, "the log list NVTALLY.ACT is missing or unreadable: no log was trimmed"},
    {kTrimLogLocked, "a log stayed locked by another program: named; the next run tries again"},
    {kTrimHistoryFailed,
     "the days about to be cut could not be kept in the history NVHISTORY.DB (damaged, another "
     "program's, of a later version, or not writable): named; no log was trimmed"},
};

// The trim stops at a log whose lock the BBS still held after the wait, and at a log it cannot
// rewrite for want of permission: both are PermissionDenied, told apart by one more try.
bool StaysLocked(const std::string& log) {
  host::File file;
  return host::Open(log, host::OpenMode::Update, file) == host::IoError::None &&
         host::LockWhole(file) == host::IoError::PermissionDenied;
}

int Tell(const Settings& settings, const std::string& today_key, const TrimResult& result,
         const TrimReporter& report) {
  const std::string file = QuotedPath(result.file);
  switch (result.outcome) {
    case TrimOutcome::NotWanted:
      report.say(std::string(kName) + ": no trimming: line 7 of NVTALLY.INI is " +
                 Quoted(Trim(settings.trim_days)));
      return kTrimOk;
    case TrimOutcome::DoneToday:
      // The day alone cannot tell a trim from a first Save or a first run: name all three.
      report.say(std::string(kName) +
                 ": nothing trimmed: " + QuotedPath(LogDir(settings.log_path).LastTrimFile()) +
                 " holds today's date, " + today_key +
                 " (written today by a trim, by the setup dialog's Save, or by nvtally-trim "
                 "when it was missing); the next trim comes tomorrow");
      return kTrimOk;
    case TrimOutcome::Trimmed:
      report.say(std::string(kName) + ": " + TrimmedText(settings, today_key, result));
      return kTrimOk;
    case TrimOutcome::NoLastTrim:
      break;
    case TrimOutcome::LogListFailed:
      report.complain(std::string(kName) + ": cannot read the log list " + file + ": " +
                      ReasonText(result.error) + "; no log was trimmed");
      return kTrimNoLogList;
    case TrimOutcome::LogFailed:
      if (result.error == host::IoError::PermissionDenied && StaysLocked(result.file)) {
        report.complain(std::string(kName) + ": " + file +
                        " stayed locked by another program; the trim stopped there, and the "
                        "next run tries again");
        return kTrimLogLocked;
      }
      report.complain(std::string(kName) + ": cannot trim " + file + ": " +
                      ReasonText(result.error) + "; the trim stopped there");
      return kTrimFailed;
    case TrimOutcome::HistoryFailed:
      report.complain(std::string(kName) + ": " + file + " " + result.why +
                      "; no log was trimmed, so that no day is lost");
      return kTrimHistoryFailed;
    case TrimOutcome::DayNotWritten:
      report.complain(std::string(kName) + ": cannot write " + file + ": " +
                      ReasonText(result.error) +
                      "; the logs are trimmed, the next run trims again");
      return kTrimFailed;
  }
  // No day of a last trim: a board whose configuration was never saved in the setup dialog. As
  // that Save does, today counts as trimmed, so the trim runs from tomorrow on.
  if (result.error != host::IoError::None && result.error != host::IoError::FileNotFound) {
    report.complain(std::string(kName) + ": cannot read " + file + ": " + ReasonText(result.error));
    return kTrimFailed;
  }
  if (auto err = WriteLastTrim(settings.log_path, today_key); err != host::IoError::None) {
    report.complain(std::string(kName) + ": cannot write " + file + ": " + ReasonText(err));
    return kTrimFailed;
  }
  report.say(std::string(kName) + ": " + file + " now holds " + today_key +
             "; the logs are trimmed from tomorrow on");
  return kTrimOk;
}

}  // namespace

const char kTrimUsageText[] =
    "usage: nvtally-trim [--verbose | -v]\n"
    "       nvtally-trim --help | -h | /? | --version\n"
    "\n"
    "Trims the BBS's activity logs and server log to the days that line 7 of NVTALLY.INI keeps,\n"
    "at most once a day, as the first start of nvtally's windows on a day does: for a board\n"
    "without a display, run it once a night. The day of the last trim is NVTALLY.DAT in the\n"
    "log directory; when it is missing, today is written there and the logs are trimmed from\n"
    "the next day on. Before any log is cut, every day the logs hold whole is kept in the\n"
    "history NVHISTORY.DB beside NVTALLY.INI; where that cannot be done, nothing is trimmed.\n"
    "Silent when it did its job; --verbose tells what it did on standard output. A failure\n"
    "is one line on standard error, and so is each file it sets aside (a leftover of an\n"
    "older version, kept as NVTRIMnn.OLD in the log directory).\n"
    "\n"
    "NVTALLY.INI is looked for where nvtally looks for it (nvtally --help tells where).\n";

std::span<const ExitStatusRow> TrimExitStatuses() { return kExitStatuses; }

TrimOptions ParseTrimOptions(const std::vector<std::string>& args) {
  TrimOptions options;
  ParseFlags(args, {{"--verbose", &options.verbose}, {"-v", &options.verbose}}, options.info,
             options.bad);
  return options;
}

int RunTrimProgram(Program& program, const TrimReporter& report,
                   std::chrono::milliseconds lock_wait) {
  program.today_key = MakeTodayKey(program.today);
  if (std::optional<std::string> unusable =
          LoadUsableSettings(kName, program.program_dir, program.settings)) {
    report.complain(*unusable);
    return kTrimNoConfiguration;
  }
  const std::string& log_path = program.settings.log_path;
  // Taken as the windows take it: a batch run at work is waited for, and one that starts
  // meanwhile tallies in memory, so no tally file changes under either.
  if (TakeRunLock(program, false, lock_wait) == RunLock::Busy) {
    report.complain(std::string(kName) +
                    ": another run of Nodevisitortally holds the tally files in " +
                    QuotedPath(log_path) + "; try again when it has ended");
    return kTrimRunLockHeld;
  }
  // A file kept aside is the SysOp's to look at, whether or not the trim goes on to say more.
  for (const std::string& note : FinishRewrites(log_path)) report.complain(kName + (": " + note));
  const int status = Tell(program.settings, program.today_key, TrimLogsOnce(program, {}), report);
  for (const std::string& name : FindUnlistedLogs(log_path, program.today_key)) {
    report.say(std::string(kName) + ": " + UnlistedLogText(name, program.today_key));
  }
  EndRun(program);
  return status;
}

}  // namespace nv
