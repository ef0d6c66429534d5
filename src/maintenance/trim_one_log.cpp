#include "maintenance/trim_one_log.h"

#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

#include "core/line_reader.h"
#include "core/work_files.h"

namespace nv {

namespace {

constexpr size_t kBlock = 1 << 20;        // of the search for the cutoff line
constexpr uint64_t kLeastPart = 4 << 20;  // a smaller log is searched by one thread

// Where `key` first begins in [from, to) of the log, or nothing.
host::IoError FindKey(host::File& log, std::string_view key, uint64_t from, uint64_t to,
                      std::optional<uint64_t>& found) {
  found.reset();
  std::vector<char> buffer(kBlock);
  for (uint64_t offset = from; offset < to;) {
    size_t got = 0;
    const size_t want =
        static_cast<size_t>(std::min<uint64_t>(kBlock, to - offset + key.size() - 1));
    if (auto err = host::ReadAt(log, offset, buffer.data(), want, got);
        err != host::IoError::None) {
      return err;
    }
    const size_t at = FindBytes(std::string_view(buffer.data(), got), key);
    if (at != std::string_view::npos) {
      if (offset + at < to) found = offset + at;
      return host::IoError::None;
    }
    if (got < want || got < key.size()) return host::IoError::None;
    // The blocks overlap by one byte less than the key, so a key across two of them is found.
    offset += got - (key.size() - 1);
  }
  return host::IoError::None;
}

// The start of the line that holds the byte at `at`.
host::IoError LineStart(host::File& log, uint64_t at, uint64_t& start) {
  std::vector<char> buffer(4096);
  while (at > 0) {
    const uint64_t from = at - std::min<uint64_t>(at, buffer.size());
    size_t got = 0;
    if (auto err = host::ReadAt(log, from, buffer.data(), at - from, got);
        err != host::IoError::None) {
      return err;
    }
    const size_t lf = std::string_view(buffer.data(), got).rfind('\n');
    if (lf != std::string_view::npos) {
      start = from + lf + 1;
      return host::IoError::None;
    }
    at = from;
  }
  start = 0;
  return host::IoError::None;
}

// The offset of the first line that contains `key`, or false when no line does. The cutoff line
// of a daily trim lies far into the log, so a large log is searched in parts at once, and the
// first part that holds the key gives it. (The parts only read at offsets of their own, which
// every host allows on one handle at once.)
host::IoError FindCutoffLine(host::File& log, std::string_view key, bool& found,
                             uint64_t& line_start) {
  found = false;
  uint64_t size = 0;
  if (auto err = host::Size(log, size); err != host::IoError::None) return err;
  if (key.empty()) {
    found = true;
    line_start = 0;
    return host::IoError::None;
  }
  if (size < key.size()) return host::IoError::None;
  const unsigned threads = std::max(1u, std::min(std::thread::hardware_concurrency(), 4u));
  const uint64_t parts = std::clamp<uint64_t>(size / kLeastPart, 1, threads);
  std::vector<std::optional<uint64_t>> hits(parts);
  std::vector<host::IoError> errors(parts, host::IoError::None);
  {
    std::vector<std::jthread> searches;
    for (uint64_t i = 0; i < parts; ++i) {
      searches.emplace_back([&, i] {
        errors[i] = FindKey(log, key, size * i / parts, size * (i + 1) / parts, hits[i]);
      });
    }
  }
  for (uint64_t i = 0; i < parts; ++i) {
    if (errors[i] != host::IoError::None) return errors[i];
    if (hits[i]) {
      found = true;
      return LineStart(log, *hits[i], line_start);
    }
  }
  return host::IoError::None;
}

}  // namespace

host::IoError TrimOneLog(const OneLogTrim& trim, const RewriteOptions& options, CutStart* cut) {
  // The journal's name is shared by every activity log: one that a killed run left behind is
  // finished before another rewrite may take the name.
  if (auto err = FinishRewrite(trim.journal); err != host::IoError::None) return err;
  host::File log;
  if (auto err = host::Open(trim.log, host::OpenMode::Update, log); err != host::IoError::None) {
    return err;
  }
  if (auto err = host::LockWholeWaiting(log, options.lock_wait); err != host::IoError::None) {
    return err;
  }

  bool found = false;
  RewritePlan plan;
  if (auto err = FindCutoffLine(log, trim.cutoff_key, found, plan.input_start);
      err != host::IoError::None || !found) {
    return err;
  }
  plan.kind = trim.last_line == LastLine::DropBlank ? RewriteKind::TrimActivityLog
                                                    : RewriteKind::TrimServerLog;
  // The journal names the log beside it.
  plan.target = NameOf(trim.log);
  if (DirectoryOf(trim.log) != DirectoryOf(trim.journal)) {
    return host::IoError::BadFileName;
  }
  if (auto err = host::Size(log, plan.size); err != host::IoError::None) return err;
  const RewriteMark before = ReadRewriteMark(trim.log);
  const host::IoError err = Rewrite(log, trim.journal, plan, options).error;
  // Read under the lock still held, so no other rewrite comes between.
  if (cut && err == host::IoError::None)
    *cut = {plan.input_start, before, ReadRewriteMark(trim.log)};
  return err;
}

}  // namespace nv
