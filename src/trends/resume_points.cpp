#include "trends/resume_points.h"

#include <algorithm>
#include <optional>

#include "core/journal_opening.h"
#include "core/rewrite_mark.h"
#include "core/session_parser.h"
#include "core/today_key.h"
#include "core/work_files.h"
#include "trends/period.h"

namespace nv::trends {

namespace {

// The bytes from the point on that vouch for it: they are what a trim keeps when it cuts before
// the point, so they stay the same wherever the point moves.
constexpr uint64_t kWindow = 4096;
constexpr uint64_t kSeparatorSearch = 1 << 20;

// The CRC-32 of the `length` bytes from `start`; nothing when they cannot be read whole.
std::optional<uint32_t> WindowCrc(host::File& file, uint64_t start, uint64_t length) {
  std::string bytes(static_cast<size_t>(length), '\0');
  size_t got = 0;
  if (host::ReadAt(file, start, bytes.data(), bytes.size(), got) != host::IoError::None ||
      got != bytes.size()) {
    return std::nullopt;
  }
  return Crc32(bytes);
}

// The start of the last separator line that begins at or before `at`, within a search of
// bounded length; nothing when there is none.
std::optional<uint64_t> SeparatorBefore(host::File& file, uint64_t at) {
  const uint64_t from = at > kSeparatorSearch ? at - kSeparatorSearch : 0;
  std::string bytes(static_cast<size_t>(at - from), '\0');
  size_t got = 0;
  if (host::ReadAt(file, from, bytes.data(), bytes.size(), got) != host::IoError::None) {
    return std::nullopt;
  }
  bytes.resize(got);
  const size_t hit = bytes.rfind(kSeparator);
  if (hit == std::string::npos) return std::nullopt;
  const size_t lf = bytes.rfind('\n', hit);
  if (lf == std::string::npos && from > 0) return std::nullopt;  // its line begins further back
  return from + (lf == std::string::npos ? 0 : lf + 1);
}

// Where the reading of the log at `path`, read before as `reading`, may go on from now.
std::optional<uint64_t> CheckedStart(const std::string& path, const history::LogReading& reading,
                                     const std::vector<history::TrimCut>& cuts) {
  host::File file;
  std::string identity;
  if (host::Open(path, host::OpenMode::Read, file) != host::IoError::None ||
      host::Identity(file, identity) != host::IoError::None || identity != reading.identity) {
    return std::nullopt;
  }
  const RewriteMark now = ReadRewriteMark(path);
  if (!now.known) return std::nullopt;
  uint64_t start = reading.start, mark = reading.mark;
  // Each trim since cut the log's start and changed its mark once.
  for (size_t trims = 0; mark != now.value && trims <= cuts.size(); ++trims) {
    const auto cut = std::find_if(cuts.begin(), cuts.end(), [&](const history::TrimCut& c) {
      return c.log == reading.log && c.mark_before == mark;
    });
    if (cut == cuts.end() || cut->bytes > start) return std::nullopt;
    start -= cut->bytes;
    mark = cut->mark_after;
  }
  uint64_t size = 0;
  if (mark != now.value || host::Size(file, size) != host::IoError::None || start >= size) {
    return std::nullopt;
  }
  const std::optional<uint32_t> crc = WindowCrc(file, start, reading.window_length);
  if (!crc || *crc != reading.window_crc) return std::nullopt;
  return start;
}

}  // namespace

ReadingStart StartFrom(const Settings& settings, const std::vector<history::LogReading>& readings,
                       const std::vector<history::TrimCut>& cuts) {
  ReadingStart start;
  for (const history::LogReading& reading : readings) {
    if (IsWorkFileName(reading.log)) continue;
    const std::optional<uint64_t> at =
        CheckedStart(LogDir(settings.log_path).File(reading.log), reading, cuts);
    if (!at) continue;
    start.offsets[reading.log] = *at;
    start.whole_from = std::max(start.whole_from, DayNumber(reading.resume_day));
  }
  return start;
}

DayScan ScanGoingOn(const Settings& settings, history::HistoryFile* history,
                    const host::Date& around, DaySink& sink, const Progress& progress) {
  ReadingStart start;
  if (history && history->state() == history::State::Usable) {
    const std::optional<std::vector<history::LogReading>> readings = history->Readings();
    const std::optional<std::vector<history::TrimCut>> cuts = history->TrimCuts();
    if (readings && cuts) start = StartFrom(settings, *readings, *cuts);
  }
  return ScanAllDays(settings, around, sink, progress, {}, start);
}

std::vector<history::LogReading> NextReadings(const Settings& settings, const DayScan& scan) {
  std::vector<history::LogReading> readings;
  long long newest = kNoDay;
  for (const LogSeen& seen : scan.seen) {
    if (!seen.first_line.empty()) newest = std::max(newest, seen.first_line.rbegin()->first);
  }
  if (newest == kNoDay) return readings;
  // Yesterday's sessions may go on past midnight: while a log's last one is yesterday's, the
  // next run reads yesterday again too.
  long long resume = newest;
  for (const LogSeen& seen : scan.seen) {
    if (seen.last_day == newest - 1) resume = newest - 1;
  }
  for (size_t i = 0; i < scan.seen.size() && i < scan.logs.size(); ++i) {
    const LogSeen& seen = scan.seen[i];
    if (!seen.read || seen.last_day == kNoDay) continue;
    // Before every line of the days from `resume` on, and before the log's last session.
    uint64_t target = seen.last_header_at;
    for (auto it = seen.first_line.lower_bound(resume); it != seen.first_line.end(); ++it) {
      target = std::min(target, it->second);
    }
    const std::string path = LogDir(settings.log_path).File(scan.logs[i]);
    host::File file;
    history::LogReading reading;
    reading.log = scan.logs[i];
    if (host::Open(path, host::OpenMode::Read, file) != host::IoError::None ||
        host::Identity(file, reading.identity) != host::IoError::None) {
      continue;
    }
    const std::optional<uint64_t> start = SeparatorBefore(file, target);
    if (!start || *start == 0) continue;
    reading.window_length = std::min(kWindow, seen.end - std::min(seen.end, *start));
    const std::optional<uint32_t> crc = WindowCrc(file, *start, reading.window_length);
    const RewriteMark mark = ReadRewriteMark(path);
    if (!crc || !mark.known) continue;
    reading.start = *start;
    reading.window_crc = *crc;
    reading.mark = mark.value;
    reading.resume_day = DateOf(resume);
    readings.push_back(reading);
  }
  return readings;
}

}  // namespace nv::trends
