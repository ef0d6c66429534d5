#include "core/scan.h"

#include "core/failure_text.h"
#include "core/line_reader.h"
#include "core/log_access.h"
#include "core/log_search.h"
#include "core/log_watch.h"
#include "core/program.h"
#include "core/text.h"
#include "core/work_files.h"

namespace nv {

int MinuteOfLine(std::string_view line) {
  return static_cast<int>(60 * NumericValue(Cut(line, 1, 2)) + NumericValue(Cut(line, 4, 2)));
}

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

namespace {

// A failure of one of the six reported kinds ends the run; it travels up to the scan, which
// reports it. Any other failure of a read abandons only the step that raised it. A tally file
// that cannot be written is different: every count after it would be lost without a word, so any
// failure there ends the run.
void Check(host::IoError err, const std::string& path) {
  if (FatalFailureText(err) != nullptr) throw FileFailure{path, err, {}};
}

void CheckTally(host::IoError err, const std::string& path) {
  if (err != host::IoError::None) throw FileFailure{path, err, {}};
}

}  // namespace

SessionParser::SessionParser(Program& program_in)
    : program(program_in),
      caller_file(LogDir(program_in.settings.log_path).CallerFile()),
      door_file(LogDir(program_in.settings.log_path).DoorFile()) {}

CallerRecord& SessionParser::caller() { return program.tally.caller; }

void SessionParser::FindOrAddCallerStep() {
  ParserState& s = program.parser;
  CheckTally(FindOrAddCaller(program.tally, program.settings.log_path, s.parsed_name, s.parsed_from,
                             s.parsed_time),
             caller_file);
}

void SessionParser::CloseSession() {
  program.parser.session_open = false;
  AddCount(caller().calls, 1);
  WriteCallerBack(program.tally);
  if (program.parser.events) program.parser.events->CallCounted(program.tally, sign_on_minute);
}

void SessionParser::HeaderStep(std::string_view line, unsigned kinds) {
  if (!(kinds & kTodayLine) || Cut(line, 1, 5) == "     ") return;
  ParserState& s = program.parser;
  sign_on_minute = MinuteOfLine(line);
  const size_t b = Column(line, "[");
  if (b > 8) {
    s.session_open = true;
    s.parsed_name.assign(Cut(line, 7, b - 8));
    // Names behind "}" start in column 17; with "[" before column 18 there is no such name.
    if (Contains(line, "}") && b >= 18) s.parsed_name.assign(Cut(line, 17, b - 18));
    if (s.parsed_name.size() > 24) s.parsed_name.resize(24);
    s.parsed_time.assign(Cut(line, 1, 5));
  } else {
    s.parsed_name.assign(1, ' ');
  }
  const long c = static_cast<long>(Column(line, "] -"));
  const long d = static_cast<long>(Column(line, " on "));
  const long e = static_cast<long>(Column(line, " on locally"));
  s.parsed_from = "   ";
  if (d - c > 5)
    s.parsed_from.assign(Cut(line, static_cast<size_t>(c + 4), static_cast<size_t>(d - c - 4)));
  if (e > 0 && e - c > 5)
    s.parsed_from.assign(Cut(line, static_cast<size_t>(c + 4), static_cast<size_t>(e - c - 4)));
  if (s.parsed_from.size() > 24) s.parsed_from.resize(24);
  if (s.parsed_from == "   ") s.parsed_from = Upper(program.settings.default_from);
  FindOrAddCallerStep();
}

void SessionParser::DetailSteps(std::string_view line, unsigned kinds) {
  CallerRecord& rec = caller();
  ParserState& s = program.parser;
  if (kinds & kClientLine) rec.client_flag = 1;
  if (kinds & kMessageLine) AddCount(rec.messages, 1);
  if ((kinds & kFileLine) && (kinds & kDownloadedLine)) AddCount(rec.downloads, 1);
  if ((kinds & kFileLine) && (kinds & kUploadedLine)) AddCount(rec.uploads, 1);
  if ((kinds & kDoorLine) && s.session_open) {
    s.parsed_door.assign(Cut(line, 14, 24));
    CheckTally(FindOrAddDoor(program.tally, program.settings.log_path, s.parsed_door), door_file);
    AddCount(program.tally.door.times_played, 1);
    AddCount(rec.doors, 1);
    WriteDoorBack(program.tally);
  }
  if ((kinds & kSeparatorLine) && s.session_open) CloseSession();
}

void SessionParser::RecordFailedLogin(unsigned kinds) {
  ParserState& s = program.parser;
  if (!s.session_open || !(kinds & kFailedLoginLine)) return;
  CloseSession();
  const std::string_view line = s.current_line;
  const size_t f = Column(line, "f");
  if (program.parser.events) {
    program.parser.events->FailedLogin(f < 8 ? std::string_view() : Cut(line, 7, f - 8));
  }
  if (f < 8) return;  // no name before an "f" in column 7 or earlier
  s.parsed_name.assign(Cut(line, 7, f - 8));
  s.parsed_from = "User Verification Error";
  s.parsed_time.assign(Cut(line, 1, 5));
  FindOrAddCallerStep();
  // The attempt's own lines up to the next separator are examined by no test.
  skipping_attempt = !(kinds & kSeparatorLine);
}

void SessionParser::SignOffStep(std::string_view line, unsigned kinds) {
  if (!(kinds & kSignOffLine) || !program.parser.session_open) return;
  const int m = MinuteOfLine(line);
  if (m == sign_on_minute) {
    AddCount(caller().minutes, 1);
  } else if (m > sign_on_minute) {
    AddCount(caller().minutes, m - sign_on_minute);
  } else if (Cut(line, 1, 2) == "00") {
    AddCount(caller().minutes, m + 1440 - sign_on_minute);  // past midnight
  }
}

// Each line meets the failed-login and sign-off tests as it is read and then, as the line of the
// next cycle, the header, detail, door and separator tests; the last line meets only the first
// two. Lines that Awaits() rules out may be left unfed: they change nothing that is stored.
void SessionParser::Feed(std::string_view line, bool last) {
  ParserState& s = program.parser;
  if (skipping_attempt) {
    if (FindBytes(line, kSeparator) == std::string_view::npos) return;
    skipping_attempt = false;
  }
  s.current_line.assign(line);
  if (!kinds_of) kinds_of.emplace(program.today_key);
  const unsigned kinds = kinds_of->Of(line);
  RecordFailedLogin(kinds);
  if (skipping_attempt) return;
  SignOffStep(s.current_line, kinds);
  if (last) return;
  HeaderStep(s.current_line, kinds);
  DetailSteps(s.current_line, kinds);
}

void SessionParser::End() {
  skipping_attempt = false;
  if (program.parser.session_open) CloseSession();
}

std::string_view SessionParser::Awaits() const {
  if (skipping_attempt) return kSeparator;
  // With no session open, no line before the next header changes anything that is ever
  // stored: the session tests need an open session, and counts go into a record that the next
  // header replaces unwritten.
  if (!program.parser.session_open) return program.today_key;
  return {};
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

// Every log of the list through the parser; a failure that ends the scan is thrown. No line
// before a log's first line holding TodayKey at or after its first separator line can change
// the tally (the separator opens no session), so the logs are searched for that line side by side
// and parsed from it, one after the other in the order of the list.
void ReadEveryLog(Program& program, LineReader& list, const std::string& list_path) {
  const std::string& log_path = program.settings.log_path;
  ParserState& s = program.parser;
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
    if (!log.opening.Readable()) {
      report.unread.push_back({{path, log.opening.error, log.opening.hold}, false});
      continue;
    }
    if (log.rewritten) throw LogRewritten{path};
    host::IoError error = log.error;
    if (log.found) {
      s.current_log = std::move(log.file);
      const LogWatch watch(log_path, path, s.current_log, log.opening.size);
      LineReader reader(s.current_log, log.start, watch.Bound());
      std::string_view line;
      SessionParser parser{program};
      bool got = reader.ReadLine(line);
      if (!got) Check(reader.error(), path);
      while (got) {
        parser.Feed(line, reader.AtEnd());
        if (reader.AtEnd()) break;
        const std::string_view part = parser.Awaits();
        got = part.empty() ? reader.ReadLine(line) : reader.SkipToLineContaining(part, line);
        Check(reader.error(), path);
      }
      parser.End();
      error = reader.error();
      log.file = std::move(s.current_log);
    } else if (log.error_in_second) {
      Check(error, path);
    }
    if (error != host::IoError::None) report.unread.push_back({{path, error, {}}, false});
    search.Done(i);
  }
  if (list_error != host::IoError::None)
    report.unread.push_back({{list_path, list_error, {}}, true});
}

void ReadLogList(Program& program) {
  host::File list_file;
  const std::string list_path = LogDir(program.settings.log_path).LogList();
  if (const host::IoError err = host::Open(list_path, host::OpenMode::Read, list_file);
      err != host::IoError::None) {
    program.scan.list_read = false;
    program.scan.unread.push_back({{list_path, err, {}}, true});
    return;
  }
  LineReader list(list_file);
  ReadEveryLog(program, list, list_path);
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

bool TallyAfresh(Program& program, const std::function<void()>& feed_logs) {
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
  host::Close(program.parser.current_log);
  SessionEvents* const events = program.parser.events;
  program.parser = ParserState{};
  program.parser.events = events;
  std::vector<FileFailure> failures;
  try {
    feed_logs();
  } catch (const FileFailure& failure) {
    failures.push_back(failure);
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
// after the rewrite.
bool ScanActivityLogs(Program& program) {
  ScanReport& report = program.scan;
  for (int reading = 1;; ++reading) {
    bool rewritten = false;
    const bool tallied = TallyAfresh(program, [&] {
      report = ScanReport{};
      try {
        ReadLogList(program);
      } catch (const LogRewritten& seen) {
        rewritten = reading < kLogReadings;
        if (!rewritten) report.unread.push_back({{seen.path, {}, kRewrittenWhileRead}, false});
      }
    });
    if (!tallied || !rewritten) return tallied;
  }
}

}  // namespace nv
