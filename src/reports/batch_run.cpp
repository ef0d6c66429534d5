#include "reports/batch_run.h"

#include <cstdio>
#include <functional>

#include "core/startup.h"
#include "core/text.h"
#include "reports/ansi_bulletin.h"
#include "reports/caller_list.h"
#include "reports/html_bulletin.h"

namespace nv {

namespace {

using Failure = std::optional<BulletinFailure>;

// A bulletin path of 3 characters or fewer, blanks aside, is the SysOp's way of saying "none".
bool Wanted(const std::string& path) { return Trim(path).size() > 3; }

std::string TallyPath(const Program& program) {
  return host::JoinPath(program.settings.log_path, kCallerFileName);
}

const char* ErrorText(host::IoError error) {
  switch (error) {
    case host::IoError::FileNotFound:
      return "file not found";
    case host::IoError::FileAlreadyOpen:
      return "file already open";
    case host::IoError::PastEnd:
      return "read past the end of the file";
    case host::IoError::BadFileName:
      return "bad file name";
    case host::IoError::PermissionDenied:
      return "permission denied";
    case host::IoError::PathNotFound:
      return "path not found";
    default:
      return "input/output error";
  }
}

// Writes one bulletin: the head, a row per caller record read while the bulletin stays open,
// the tail. The text is written in blocks rather than a system call per row; whatever was made
// before a failure still goes to the file, as the run promises.
Failure WriteBulletin(Program& program, const std::string& path, const std::string& head,
                      const std::function<std::string(const CallerRecord&)>& row,
                      const std::string& tail) {
  constexpr size_t kBlock = 64 * 1024;
  CloseEveryFile(program);
  host::File out;
  host::IoError err = host::Open(path, host::OpenMode::Write, out);
  if (err != host::IoError::None) return BulletinFailure{path, err, true};

  std::string pending = head;
  const auto write_pending = [&] {
    if (err == host::IoError::None) err = host::Write(out, pending.data(), pending.size());
    pending.clear();
  };
  const auto add_row = [&](std::string_view bytes) {
    if (err != host::IoError::None) return;  // the bulletin is lost already
    pending += row(DecodeCaller(bytes));
    if (pending.size() >= kBlock) write_pending();
  };
  const host::IoError read_error =
      ForEachRecord(program.settings.log_path, kCallerFileName, kCallerRecordLength, add_row);
  if (read_error != host::IoError::None) {
    write_pending();
    if (err != host::IoError::None) return BulletinFailure{path, err, true};
    return BulletinFailure{TallyPath(program), read_error, false};
  }

  pending += tail;
  write_pending();
  // A write the system only took on trust fails here, so the exit status tells the truth.
  if (err == host::IoError::None) err = host::Flush(out);
  if (err != host::IoError::None) return BulletinFailure{path, err, true};
  return std::nullopt;
}

Failure WriteAnsiBulletin(Program& program) {
  const int average = AverageMinutes(program.totals);
  return WriteBulletin(
      program, program.settings.ansi_bulletin_path,
      AnsiHead(program.settings.bbs_name, program.today_key),
      [average](const CallerRecord& record) { return AnsiRow(record, average); },
      AnsiTail(program.totals));
}

Failure WriteHtmlBulletin(Program& program) {
  return WriteBulletin(program, program.settings.html_bulletin_path,
                       HtmlHead(program.settings.bbs_name, program.today_key), HtmlRow,
                       HtmlTail(program.totals));
}

Failure Bulletins(Program& program) {
  if (const host::IoError err = ComputeDayTotals(program); err != host::IoError::None) {
    return BulletinFailure{TallyPath(program), err, false};
  }
  if (Wanted(program.settings.ansi_bulletin_path)) {
    if (Failure failure = WriteAnsiBulletin(program)) return failure;
  }
  if (Wanted(program.settings.html_bulletin_path)) {
    if (Failure failure = WriteHtmlBulletin(program)) return failure;
  }
  return std::nullopt;
}

}  // namespace

std::optional<BulletinFailure> RunBulletins(Program& program) {
  Failure failure = Bulletins(program);
  CloseEveryFile(program);
  if (!failure) {
    DeleteTallyFiles(program.settings.log_path, true, program.totals.calls, program.totals.doors);
  }
  return failure;
}

std::string FailureLine(const BulletinFailure& failure) {
  return std::string("nvtally: bulletin run stopped: cannot ") +
         (failure.writing ? "write " : "read ") + host::NativePath(failure.path) + ": " +
         ErrorText(failure.error);
}

int WriteBulletins(Program& program) {
  const Failure failure = RunBulletins(program);
  if (!failure) return kExitOk;
  std::fprintf(stderr, "%s\n", FailureLine(*failure).c_str());
  return kExitBulletinFailure;
}

int RunBatch(Program& program) {
  ConsoleMessages console;
  program.messages = &console;
  StartUpSteps steps;
  steps.show_setup_dialog = [](Program& p) {
    std::fprintf(stderr,
                 "nvtally: no %s in %s; start nvtally once without arguments to set it up\n",
                 kConfigFileName, p.program_dir.c_str());
    return false;
  };
  steps.write_bulletins = WriteBulletins;
  return RunStartUp(program, steps).value_or(kExitOk);
}

}  // namespace nv
