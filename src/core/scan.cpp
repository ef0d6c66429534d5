#include "core/scan.h"

#include <map>
#include <set>

#include "core/failure_text.h"
#include "core/line_reader.h"
#include "core/log_access.h"
#include "core/log_search.h"
#include "core/log_watch.h"
#include "core/program.h"
#include "core/text.h"
#include "core/work_files.h"

namespace nv {

const char* FatalFailureText(host::IoError kind) {
  switch (kind) {
    case host::IoError::FileNotFound:
      return "File Not Found...";
    case host::IoError::FileAlreadyOpen:
      return "File Already Open...";
    case host::IoError::PastEnd:
      return "There Are Currently No Callers For Today ";
    case host::IoError::BadFileName:
      return "Bad File Name...";
    case host::IoError::PermissionDenied:
      return "Permission Denied...";
    case host::IoError::PathNotFound:
      return "Path Not Found...";
    default:
      return nullptr;
  }
}

std::vector<std::string> UnreadDescriptions(const ScanReport& report) {
  std::vector<std::string> lines;
  for (const UnreadFile& file : report.unread) {
    lines.push_back(
        (file.list ? "the log list " : "the log ") + QuotedPath(file.path) + ": " +
        (file.hold.state == JournalState::None ? ReasonText(file.error) : HoldReason(file.hold)));
  }
  return lines;
}

namespace {

// A read failure of one of the six reported kinds ends the scan, and the run; any other abandons
// only the step that raised it.
std::optional<FileFailure> Fatal(host::IoError err, const std::string& path) {
  if (FatalFailureText(err) == nullptr) return std::nullopt;
  return FileFailure{path, err, {}};
}

// Every log of the list through the parser, up to a failure that ends the scan. No line before a
// log's first line holding TodayKey at or after its first separator line can change the tally
// (the separator opens no session), so the logs are searched for that line side by side and
// parsed from it, one after the other in the order of the list.
std::optional<FileFailure> ReadEveryLog(Program& program, SessionParser& parser, LineReader& list,
                                        const std::string& list_path,
                                        const std::set<std::string>& left_out) {
  const std::string& log_path = program.settings.log_path;
  ScanReport& report = program.scan;
  std::vector<std::string> paths;
  std::string name;
  while (list.ReadField(name)) {
    // The trimmer's and the editor's own files may match the list's pattern; they are copies.
    if (!IsWorkFileName(name)) paths.push_back(LogDir(log_path).File(name));
  }
  const host::IoError list_error = list.error();
  LogSearch search(log_path, paths, std::string(kSeparator), program.today_key, program.log_waits,
                   program.log_threads);
  for (size_t i = 0; i < paths.size(); ++i) {
    SearchedLog& log = search.Take(i);
    const std::string& path = paths[i];
    if (left_out.contains(path)) {
      report.unread.push_back({{path, {}, kRewrittenWhileRead}, false});
      search.Done(i);
      continue;
    }
    if (!log.opening.Readable()) {
      report.unread.push_back({{path, log.opening.error, log.opening.hold}, false});
      continue;
    }
    if (log.rewritten) throw LogRewritten{path};
    host::IoError error = log.error;
    if (log.found) {
      host::File& current_log = parser.CurrentLog();
      current_log = std::move(log.file);
      LogWatch watch(*log.watch, current_log);
      LineReader reader(current_log, log.start, watch.Bound());
      std::string_view line;
      bool got = reader.ReadLine(line);
      if (!got) {
        if (auto fatal = Fatal(reader.error(), path)) return fatal;
      }
      while (got) {
        parser.Feed(line, reader.AtEnd());
        if (parser.Failure()) return parser.Failure();
        if (reader.AtEnd()) break;
        const std::string_view part = parser.Awaits();
        got = part.empty() ? reader.ReadLine(line) : reader.SkipToLineContaining(part, line);
        if (auto fatal = Fatal(reader.error(), path)) return fatal;
      }
      parser.EndLog();
      error = reader.error();
      log.file = std::move(current_log);
    } else if (log.error_in_second) {
      if (auto fatal = Fatal(error, path)) return fatal;
    }
    if (error != host::IoError::None) report.unread.push_back({{path, error, {}}, false});
    search.Done(i);
  }
  if (list_error != host::IoError::None)
    report.unread.push_back({{list_path, list_error, {}}, true});
  return std::nullopt;
}

std::optional<FileFailure> ReadLogList(Program& program, SessionParser& parser,
                                       const std::set<std::string>& left_out) {
  host::File list_file;
  const std::string list_path = LogDir(program.settings.log_path).LogList();
  if (const host::IoError err = host::Open(list_path, host::OpenMode::Read, list_file);
      err != host::IoError::None) {
    program.scan.list_read = false;
    program.scan.unread.push_back({{list_path, err, {}}, true});
    return std::nullopt;
  }
  LineReader list(list_file);
  return ReadEveryLog(program, parser, list, list_path, left_out);
}

void Report(Program& program, const FileFailure& failure) {
  std::string text = FatalFailureText(failure.error) ? FatalFailureText(failure.error)
                                                     : "Tally File Not Written...";
  if (failure.error == host::IoError::PastEnd) text += program.today_key;
  // Appended piece by piece: GCC 12 warns falsely on " " + std::string here.
  text += ' ';
  text += QuotedPath(failure.path);
  text += ": ";
  text += ReasonText(failure.error);
  if (program.messages) program.messages->Show(text, kMainTitle, Icon::Information, Buttons::Ok);
}

}  // namespace

bool TallyAfresh(Program& program, const FeedLogs& feed_logs) {
  const std::string& dir = program.settings.log_path;
  CloseTallyFiles(program.tally);
  const bool in_memory = TallyInMemory(program.tally);
  program.tally = TallyState{};
  // A tally kept in memory is a batch run's beside the windows: the files in LogPath are theirs.
  if (in_memory) {
    KeepTallyInMemory(program.tally);
  } else {
    ClearTallyFiles(dir);
  }
  std::vector<FileFailure> failures;
  {
    SessionParser parser(program.settings, program.today_key, program.tally);
    if (std::optional<FileFailure> failure = feed_logs(parser)) {
      failures.push_back(std::move(*failure));
    } else if (parser.Failure()) {
      failures.push_back(*parser.Failure());
    }
  }
  // However the tally ended, the tally files now get what it counted, each in one write.
  if (const host::IoError err = WriteCallerFile(program.tally); err != host::IoError::None)
    failures.push_back({LogDir(dir).CallerFile(), err, {}});
  if (const host::IoError err = WriteDoorFile(program.tally); err != host::IoError::None)
    failures.push_back({LogDir(dir).DoorFile(), err, {}});
  if (failures.empty()) return true;
  for (const FileFailure& failure : failures) Report(program, failure);
  CloseEveryFile(program);
  return false;
}

// A log seen rewritten while it was read voids the tally: it is made afresh, from every log,
// after the rewrite. A trim goes through the logs one after the other and may void a reading at
// each, so what is counted is how often each log was seen rewritten; one seen too often is left
// out of the next reading, which reads every other log whole.
bool ScanActivityLogs(Program& program) {
  ScanReport& report = program.scan;
  std::map<std::string, int> seen_rewritten;
  std::set<std::string> left_out;
  for (;;) {
    bool rewritten = false;
    const bool tallied =
        TallyAfresh(program, [&](SessionParser& parser) -> std::optional<FileFailure> {
          report = ScanReport{};
          try {
            return ReadLogList(program, parser, left_out);
          } catch (const LogRewritten& seen) {
            rewritten = true;
            if (++seen_rewritten[seen.path] == kLogReadings) left_out.insert(seen.path);
            return std::nullopt;
          }
        });
    if (!tallied || !rewritten) return tallied;
  }
}

}  // namespace nv
