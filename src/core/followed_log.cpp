#include "core/followed_log.h"

#include <algorithm>

#include "core/line_kinds.h"
#include "core/line_reader.h"
#include "core/log_watch.h"
#include "core/text.h"

namespace nv {

struct FollowedLog::Chooser {
  explicit Chooser(const std::string& today_key)
      : parser(settings, today_key, tally), kinds(today_key) {
    KeepTallyInMemory(tally);
  }
  Settings settings;
  TallyState tally;
  SessionParser parser;
  LineKinds kinds;
  bool started = false;  // the first separator line has been handed over
  // The session of the last header opened and, since it, no sign-off, failed check or
  // separator: the parser keeps a session open past its sign-off until the next separator.
  bool on_line = false;

  // Until a separator has been seen the parser is not consulted, so anything before the first one
  // is skipped.
  std::string_view Awaits() const { return started ? parser.Awaits() : kSeparator; }

  void Feed(std::string_view line) {
    started = true;
    const unsigned kinds_of_line = kinds.Of(line);
    if (kinds_of_line & (kSignOffLine | kFailedLoginLine | kSeparatorLine)) on_line = false;
    parser.Feed(line, false);
    if (IsHeaderLine(line, kinds_of_line)) on_line = parser.SessionOpen();
  }
};

// These are defaulted here because unique_ptr needs the complete Chooser to destroy it, and the
// header only declares it.
FollowedLog::FollowedLog() = default;
FollowedLog::~FollowedLog() = default;
FollowedLog::FollowedLog(FollowedLog&&) noexcept = default;
FollowedLog& FollowedLog::operator=(FollowedLog&&) noexcept = default;

namespace {

// Where the last whole line before `size` ends (just after its LF), searching back to `from`.
host::IoError LastLineEnd(host::File& file, uint64_t from, uint64_t size, uint64_t& end) {
  std::string block(kFollowMarkBytes, '\0');
  for (uint64_t to = size; to > from;) {
    // Blocks run backwards and stop at `from`: from 0 with size 10000 they are 5904 to 10000, 1808
    // to 5904, then 0 to 1808.
    const uint64_t at = to - std::min(to - from, kFollowMarkBytes);
    size_t got = 0;
    if (const host::IoError err =
            host::ReadAt(file, at, block.data(), static_cast<size_t>(to - at), got);
        err != host::IoError::None) {
      return err;
    }
    if (const size_t lf = std::string_view(block.data(), got).rfind('\n');
        lf != std::string_view::npos) {
      end = at + lf + 1;
      return host::IoError::None;
    }
    to = at;
  }
  // With no LF in the new bytes there is no new whole line, and everything after `from` is tail.
  end = from;
  return host::IoError::None;
}

// The path is saved across the reset, since the caller still needs it; offset, mark, lines and
// tail return to their initial values.
void StartAfresh(FollowedLog& log, const std::string& today_key) {
  std::string path = std::move(log.path);
  log = FollowedLog{};
  log.path = std::move(path);
  log.chooser = std::make_unique<FollowedLog::Chooser>(today_key);
}

host::IoError ReadFrom(FollowedLog& log, host::File& file, LogWatch& watch) {
  const uint64_t size = watch.size();
  uint64_t whole_end = 0;
  if (const host::IoError err = LastLineEnd(file, log.offset, size, whole_end);
      err != host::IoError::None) {
    return err;
  }
  FollowedLog::Chooser& chooser = *log.chooser;
  LineReader reader(file, log.offset, watch.Bound());
  std::string_view line;
  for (;;) {
    const std::string_view part = chooser.Awaits();
    const bool got = part.empty() ? reader.ReadLine(line) : reader.SkipToLineContaining(part, line);
    if (reader.error() != host::IoError::None) return reader.error();
    if (!got) break;
    const uint64_t end = reader.Position();
    if (end > whole_end) break;  // the line the BBS is still writing
    chooser.Feed(line);
    log.lines.emplace_back(line);
    log.lines_end = end;
  }
  log.tail.assign(static_cast<size_t>(std::min<uint64_t>(size - whole_end, LineReader::kMaxLine)),
                  '\0');
  size_t got = 0;
  if (const host::IoError err =
          host::ReadAt(file, whole_end, log.tail.data(), log.tail.size(), got);
      err != host::IoError::None) {
    return err;
  }
  log.tail.resize(got);
  log.offset = whole_end;
  const host::IoError err = MarkBefore(file, whole_end, kFollowMarkBytes, log.mark);
  watch.Check();  // the tail and the mark too were read as the log stood
  return err;
}

// One reading of what was appended, or of the whole log when it was rewritten or begun afresh.
LogReading ReadOnce(FollowedLog& log, const std::string& log_path, const std::string& today_key,
                    const LogWaits& waits) {
  LogReading reading;
  host::File file;
  reading.opening = OpenLogToRead(log_path, log.path, file, waits);
  if (!reading.opening.Readable()) return reading;
  LogWatch watch(log_path, log.path, file, reading.opening.size);
  uint64_t mark = 0;
  if (!log.chooser || !NotRewrittenSince(log.rewrites, watch.rewrites()) ||
      watch.size() < log.offset ||
      MarkBefore(file, log.offset, kFollowMarkBytes, mark) != host::IoError::None ||
      mark != log.mark) {
    StartAfresh(log, today_key);
    reading.started_afresh = true;
  }
  log.rewrites = watch.rewrites();
  // The chooser's tally is in memory: its parser meets no failure of a tally file.
  reading.read_error = ReadFrom(log, file, watch);
  return reading;
}

}  // namespace

LogReading ReadAppended(FollowedLog& log, const std::string& log_path, const std::string& today_key,
                        const LogWaits& waits) {
  for (int reading = 1;; ++reading) {
    try {
      LogReading read = ReadOnce(log, log_path, today_key, waits);
      // Half a reading is no reading: the next one starts from the log's start.
      if (read.read_error != host::IoError::None) StartAfresh(log, today_key);
      return read;
    } catch (const LogRewritten&) {
      StartAfresh(log, today_key);
      if (reading == kLogReadings) {
        LogReading read;
        read.opening.hold = kRewrittenWhileRead;
        read.started_afresh = true;
        return read;
      }
    }
  }
}

void FeedFollowedLog(const FollowedLog& log, SessionParser& parser) {
  bool started = !log.lines.empty();
  const bool lines_reach_end = log.lines_end == log.offset && log.tail.empty();
  for (size_t i = 0; i < log.lines.size(); ++i) {
    parser.Feed(log.lines[i], lines_reach_end && i + 1 == log.lines.size());
  }
  if (!log.tail.empty()) {
    const std::string_view part = started ? parser.Awaits() : kSeparator;
    if (FindBytes(log.tail, part) != std::string_view::npos) {
      parser.Feed(log.tail, true);
      started = true;
    }
  }
  if (started) parser.EndLog();
}

// Past the header that opened the session, the record loaded is that caller's until the next
// header or failed check, each of which decides anew.
std::string OnLineNow(const FollowedLog& log) {
  if (!log.chooser || !log.chooser->on_line) return {};
  return std::string(Trim(log.chooser->tally.caller.caller_name));
}

}  // namespace nv
