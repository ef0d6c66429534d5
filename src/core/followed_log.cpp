#include "core/followed_log.h"

#include <algorithm>

#include "core/line_kinds.h"
#include "core/line_reader.h"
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

  std::string_view Awaits() const { return started ? parser.Awaits() : kSeparator; }

  void Feed(std::string_view line) {
    started = true;
    const unsigned kinds_of_line = kinds.Of(line);
    if (kinds_of_line & (kSignOffLine | kFailedLoginLine | kSeparatorLine)) on_line = false;
    parser.Feed(line, false);
    if (IsHeaderLine(line, kinds_of_line)) on_line = parser.SessionOpen();
  }
};

FollowedLog::FollowedLog() = default;
FollowedLog::~FollowedLog() = default;
FollowedLog::FollowedLog(FollowedLog&&) noexcept = default;
FollowedLog& FollowedLog::operator=(FollowedLog&&) noexcept = default;

namespace {

// FNV-1a over the bytes before `end`: enough to tell an append from a rewrite.
host::IoError MarkBefore(host::File& file, uint64_t end, uint64_t& mark) {
  const uint64_t from = end - std::min(end, kFollowMarkBytes);
  std::string bytes(static_cast<size_t>(end - from), '\0');
  size_t got = 0;
  if (const host::IoError err = host::ReadAt(file, from, bytes.data(), bytes.size(), got);
      err != host::IoError::None) {
    return err;
  }
  mark = 14695981039346656037ull;
  for (size_t i = 0; i < got; ++i) {
    mark = (mark ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
  }
  if (got < bytes.size()) mark = ~mark;  // cut short: never the mark of the whole span
  return host::IoError::None;
}

// Where the last whole line before `size` ends (just after its LF), searching back to `from`.
host::IoError LastLineEnd(host::File& file, uint64_t from, uint64_t size, uint64_t& end) {
  std::string block(kFollowMarkBytes, '\0');
  for (uint64_t to = size; to > from;) {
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
  end = from;
  return host::IoError::None;
}

void StartAfresh(FollowedLog& log, const std::string& today_key) {
  std::string path = std::move(log.path);
  log = FollowedLog{};
  log.path = std::move(path);
  log.chooser = std::make_unique<FollowedLog::Chooser>(today_key);
}

host::IoError ReadFrom(FollowedLog& log, host::File& file, uint64_t size) {
  uint64_t whole_end = 0;
  if (const host::IoError err = LastLineEnd(file, log.offset, size, whole_end);
      err != host::IoError::None) {
    return err;
  }
  FollowedLog::Chooser& chooser = *log.chooser;
  LineReader reader(file, log.offset);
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
  return MarkBefore(file, whole_end, log.mark);
}

}  // namespace

LogReading ReadAppended(FollowedLog& log, const std::string& log_path, const std::string& today_key,
                        const LogWaits& waits) {
  LogReading reading;
  host::File file;
  reading.opening = OpenLogToRead(log_path, log.path, file, waits);
  if (!reading.opening.Readable()) return reading;
  uint64_t size = 0;
  reading.read_error = host::Size(file, size);
  if (reading.read_error != host::IoError::None) return reading;
  uint64_t mark = 0;
  // Taken under the log's lock, as every rewrite changes it.
  const RewriteMark rewrites = ReadRewriteMark(log.path);
  if (!log.chooser || !NotRewrittenSince(log.rewrites, rewrites) || size < log.offset ||
      MarkBefore(file, log.offset, mark) != host::IoError::None || mark != log.mark) {
    StartAfresh(log, today_key);
    reading.started_afresh = true;
  }
  log.rewrites = rewrites;
  // The chooser's tally is in memory: its parser meets no failure of a tally file.
  reading.read_error = ReadFrom(log, file, size);
  // Half a reading is no reading: the next one starts from the log's start.
  if (reading.read_error != host::IoError::None) StartAfresh(log, today_key);
  return reading;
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
