/*
 * Cuts a file at line starts and searches the pieces in parallel for a line holding one text and,
 * from it on, a line holding another. RangeStarts moves evenly spaced offsets on to line starts,
 * OnThreads runs one SearchRange per range, each filling its own slot, and FindLineInRanges joins
 * the slots in file order. No range knows what earlier ones held, so each records enough for
 * either case.
 */
#include "core/range_search.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>
#include <thread>

#include "core/line_reader.h"

namespace nv {

unsigned RangesFor(uint64_t bytes, unsigned threads, uint64_t least) {
  // The inner max keeps the clamp's upper bound at 1 or more when `threads` is 0. With `least` at
  // 8 MiB, 20 MiB on 4 threads gives 20 / 8 = 2 ranges.
  return static_cast<unsigned>(std::clamp<uint64_t>(bytes / least, 1, std::max(threads, 1u)));
}

namespace {

// The first line start at or after `offset`: just after the first LF at or after offset - 1.
host::IoError LineStartFrom(host::File& file, uint64_t offset, uint64_t end, uint64_t& start) {
  start = end;
  if (offset == 0) {
    start = 0;
    return host::IoError::None;
  }
  std::vector<char> block(64 << 10);
  // Begins one byte early so that an offset already at a line start is kept: in "ab\ncd", offset 3
  // finds the LF at 2 and gives 3.
  for (uint64_t at = offset - 1; at < end;) {
    size_t got = 0;
    const size_t want = static_cast<size_t>(std::min<uint64_t>(block.size(), end - at));
    if (const host::IoError err = host::ReadAt(file, at, block.data(), want, got);
        err != host::IoError::None) {
      return err;
    }
    if (got == 0) return host::IoError::None;
    if (const void* lf = std::memchr(block.data(), '\n', got)) {
      start = at + static_cast<uint64_t>(static_cast<const char*>(lf) - block.data()) + 1;
      return host::IoError::None;
    }
    at += got;
  }
  return host::IoError::None;
}

// What one range holds: its first line holding `first`, its first holding `second`, and the
// first holding `second` from the former on.
struct RangeFound {
  std::optional<uint64_t> first;
  std::optional<uint64_t> second;
  std::optional<uint64_t> second_after_first;
  host::IoError error = host::IoError::None;
};

void SearchRange(host::File& file, uint64_t from, uint64_t to, std::string_view first,
                 std::string_view second, const LogWatch* watch, RangeFound& found) {
  std::optional<LogWatch> own;
  if (watch) own.emplace(*watch, file);
  const auto line_with = [&](uint64_t at, std::string_view part) -> std::optional<uint64_t> {
    ReadBound bound;
    bound.end = to;
    if (own) bound.after_block = own->Bound().after_block;
    LineReader reader(file, at, std::move(bound));
    std::string_view line;
    const bool got = reader.SkipToLineContaining(part, line);
    if (found.error == host::IoError::None) found.error = reader.error();
    return got ? std::optional<uint64_t>(reader.LineStart()) : std::nullopt;
  };
  found.first = line_with(from, first);
  found.second = line_with(from, second);
  if (found.first && found.second) {
    // A `second` before `first` says nothing of what follows, so with `second` at 100 and `first`
    // at 500 the range is searched again from 500.
    found.second_after_first =
        *found.second >= *found.first ? found.second : line_with(*found.first, second);
  }
}

}  // namespace

void OnThreads(size_t count, const std::function<void(size_t)>& each) {
  std::vector<std::exception_ptr> thrown(count);
  const auto run = [&](size_t k) {
    try {
      each(k);
    } catch (...) {
      thrown[k] = std::current_exception();
    }
  };
  {
    // Leaving this block joins the threads, so `thrown` is complete before it is read.
    std::vector<std::jthread> others;
    for (size_t k = 1; k < count; ++k) others.emplace_back(run, k);
    if (count > 0) run(0);
  }
  for (const std::exception_ptr& e : thrown) {
    if (e) std::rethrow_exception(e);
  }
}

host::IoError RangeStarts(host::File& file, uint64_t from, uint64_t end, unsigned ranges,
                          std::vector<uint64_t>& starts) {
  starts.assign(1, from);
  for (unsigned k = 1; k < ranges; ++k) {
    uint64_t start = 0;
    if (const host::IoError err = LineStartFrom(file, from + (end - from) * k / ranges, end, start);
        err != host::IoError::None) {
      return err;
    }
    // A long line can send several offsets to one start: over [0, 100) in 4 ranges, a line from 20
    // to 60 moves both 25 and 50 to 60, and the second is dropped. The starts strictly ascend and
    // may be fewer than `ranges`.
    if (start > starts.back() && start < end) starts.push_back(start);
  }
  return host::IoError::None;
}

LineFound FindLineInRanges(host::File& file, uint64_t end, std::string_view first,
                           std::string_view second, unsigned ranges, const LogWatch* watch) {
  LineFound result;
  std::vector<uint64_t> starts;
  if ((result.error = RangeStarts(file, 0, end, ranges, starts)) != host::IoError::None) {
    return result;
  }
  std::vector<RangeFound> found(starts.size());
  OnThreads(starts.size(), [&](size_t k) {
    SearchRange(file, starts[k], k + 1 < starts.size() ? starts[k + 1] : end, first, second, watch,
                found[k]);
  });
  // In file order: the first range with a line holding `first` may hold the line sought after
  // it; failing that, the first line holding `second` in any later range is it.
  for (const RangeFound& range : found) {
    // Chosen before reached_first takes in this range: a range that holds the first `first` itself
    // must not offer a `second` lying before it.
    const std::optional<uint64_t> line =
        result.reached_first ? range.second : range.second_after_first;
    result.reached_first = result.reached_first || range.first.has_value();
    if (line) {
      result.found = true;
      result.start = *line;
      return result;
    }
    // Tested after the line, so a failure in a range past the one with the answer is not reported.
    if (range.error != host::IoError::None) {
      result.error = range.error;
      result.error_in_second = result.reached_first;
      return result;
    }
  }
  return result;
}

}  // namespace nv
