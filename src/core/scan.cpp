#include "core/scan.h"

#include <map>
#include <set>

#include "core/failure_text.h"
#include "core/line_reader.h"
#include "core/log_access.h"
#include "core/log_search.h"
#include "core/log_watch.h"
#include "core/program.h"
#include "core/range_search.h"
#include "core/session_list.h"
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

// How the feeding of one log, or of a part of it, ended.
struct LogFed {
  host::IoError error = host::IoError::None;  // the read failure that ended the log early
  bool fatal = false;                         // it ends the scan: the log's end was not reached
};

// The lines of a log from `start` up to bound.end, each with the parser's last word on what may
// follow it. `log_ends`: the bound is the log's end, where a session still open is counted.
LogFed FeedLog(SessionParser& parser, host::File& file, uint64_t start, ReadBound bound,
               bool log_ends) {
  LineReader reader(file, start, std::move(bound));
  std::string_view line;
  bool got = reader.ReadLine(line);
  if (!got && FatalFailureText(reader.error())) return {reader.error(), true};
  while (got) {
    const bool at_end = reader.AtEnd();
    parser.Feed(line, at_end && (log_ends || reader.error() != host::IoError::None));
    if (parser.Failure() || at_end) break;
    const std::string_view part = parser.Awaits();
    got = part.empty() ? reader.ReadLine(line) : reader.SkipToLineContaining(part, line);
    if (FatalFailureText(reader.error())) return {reader.error(), true};
  }
  if (log_ends || reader.error() != host::IoError::None) parser.EndLog();
  return {reader.error(), false};
}

// One log parsed on the threads of its search, in parts, for the day's parser to count in turn.
struct ParsedLog {
  struct Part {
    SessionList sessions;
    LogFed fed;
  };
  std::vector<Part> parts;
};

// Where the parts of a log's parse from `start` begin: `start`, then for each further part the
// line after the first separator line from a line start on. Once the parser has taken a
// separator line no session is open and no failed login is being skipped, so a parser that
// starts after one starts afresh, but for ParsedTime, which the counting carries from part to
// part as from log to log.
std::vector<uint64_t> PartStarts(host::File& file, uint64_t start, uint64_t end, unsigned parts,
                                 LogWatch& watch) {
  std::vector<uint64_t> line_starts;
  if (RangeStarts(file, start, end, parts, line_starts) != host::IoError::None) return {start};
  std::vector<uint64_t> starts{start};
  for (size_t k = 1; k < line_starts.size(); ++k) {
    if (line_starts[k] <= starts.back()) continue;
    LineReader reader(file, line_starts[k], watch.Bound());
    std::string_view line;
    if (!reader.SkipToLineContaining(kSeparator, line) || line.size() >= LineReader::kMaxLine)
      break;
    const uint64_t after = reader.Position();
    if (after >= end) break;
    starts.push_back(after);
  }
  return starts;
}

void ParseInParts(const Settings& settings, const std::string& today_key, SearchedLog& log) {
  auto parsed = std::make_shared<ParsedLog>();
  const uint64_t end = log.watch->size();
  const std::vector<uint64_t> starts =
      PartStarts(log.file, log.start, end,
                 RangesFor(end - log.start, log.threads, kLeastParsedRange), *log.watch);
  parsed->parts.resize(starts.size());
  OnThreads(starts.size(), [&](size_t k) {
    ParsedLog::Part& part = parsed->parts[k];
    SessionParser parser(settings, today_key, part.sessions);
    LogWatch watch(*log.watch, log.file);
    ReadBound bound = watch.Bound();
    const bool last = k + 1 == starts.size();
    if (!last) bound.end = starts[k + 1];
    part.fed = FeedLog(parser, log.file, starts[k], std::move(bound), last);
  });
  log.then = std::move(parsed);
}

// Every log of the list through the parser, up to a failure that ends the scan. No line before a
// log's first line holding TodayKey at or after its first separator line can change the tally
// (the separator opens no session), so the logs are searched for that line side by side. With
// more than one thread each log is parsed where it was searched, into a list of what the tally
// needs, and the lists are counted one after the other in the order of the list of logs; on one
// thread each log is parsed from that line as its turn comes.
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
  AfterSearch parse_there;
  if (program.log_threads > 1) {
    parse_there = [&program](SearchedLog& log) {
      ParseInParts(program.settings, program.today_key, log);
    };
  }
  LogSearch search(log_path, paths, std::string(kSeparator), program.today_key, program.log_waits,
                   program.log_threads, std::move(parse_there));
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
      LogFed fed;
      if (const auto* parsed = static_cast<const ParsedLog*>(log.then.get())) {
        // A part that ended early ends the log there, as one reading would have.
        for (const ParsedLog::Part& part : parsed->parts) {
          parser.Apply(part.sessions);
          fed = part.fed;
          if (parser.Failure() || fed.fatal || fed.error != host::IoError::None) break;
        }
      } else {
        host::File& current_log = parser.CurrentLog();
        current_log = std::move(log.file);
        LogWatch watch(*log.watch, current_log);
        fed = FeedLog(parser, current_log, log.start, watch.Bound(), true);
        log.file = std::move(current_log);
      }
      if (parser.Failure()) return parser.Failure();
      if (fed.fatal) return Fatal(fed.error, path);
      error = fed.error;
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

void Report(const std::string& today_key, Messages* messages, const FileFailure& failure) {
  std::string text = FatalFailureText(failure.error) ? FatalFailureText(failure.error)
                                                     : "Tally File Not Written...";
  if (failure.error == host::IoError::PastEnd) text += today_key;
  // Appended piece by piece: GCC 12 warns falsely on " " + std::string here.
  text += ' ';
  text += QuotedPath(failure.path);
  text += ": ";
  text += ReasonText(failure.error);
  if (messages) messages->Show(text, kMainTitle, Icon::Information, Buttons::Ok);
}

}  // namespace

bool TallyAfresh(Program& program, const FeedLogs& feed_logs) {
  const std::string& dir = program.settings.log_path;
  CloseEveryFile(program.tally);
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
  for (const FileFailure& failure : failures) {
    Report(program.today_key, program.messages, failure);
  }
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
