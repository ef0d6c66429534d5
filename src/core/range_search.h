// One large file searched in byte ranges at once. One thread cannot search much faster than the
// kernel copies the bytes, and a log of many days holds today only at its end; so each range,
// from the first line that begins at or after its offset to the next range's first line, is
// searched on a thread of its own, and the ranges' findings are joined in file order, which
// gives what one search from the start gives.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "core/log_watch.h"
#include "platform/host.h"

namespace nv {

// The smallest range worth a thread of its own: of a search, and of a parse, which takes about
// ten times as long over the same bytes.
inline constexpr uint64_t kLeastRange = uint64_t{8} << 20;
inline constexpr uint64_t kLeastParsedRange = uint64_t{1} << 20;

// How many ranges `bytes` are cut into with `threads` threads at most, none smaller than `least`.
unsigned RangesFor(uint64_t bytes, unsigned threads, uint64_t least = kLeastRange);

// The first byte of each of `ranges` ranges of [from, end): `from`, then for each offset the
// first line start at or after it; a range that would be empty is left out.
host::IoError RangeStarts(host::File& file, uint64_t from, uint64_t end, unsigned ranges,
                          std::vector<uint64_t>& starts);

// each(0) .. each(count - 1), each on a thread of its own (the first on this one); an exception
// thrown by one is thrown again here once all have ended, the first in order if several were.
void OnThreads(size_t count, const std::function<void(size_t)>& each);

// What the search found: the line holding `second` at or after the first line holding `first`.
struct LineFound {
  bool reached_first = false;                 // a line holding `first` was found
  bool found = false;                         // and from it on, one holding `second`
  uint64_t start = 0;                         // where the line found begins
  host::IoError error = host::IoError::None;  // the read failure that ended the search
  bool error_in_second = false;               // it happened after the line holding `first`
};

// Searches [0, end) of `file` in `ranges` ranges at once for the first line holding `first`, and
// from that line on (itself included) the first holding `second`; an empty text is held by every
// line. `watch`: the log's watch, which each range's reader copies; it may throw LogRewritten.
LineFound FindLineInRanges(host::File& file, uint64_t end, std::string_view first,
                           std::string_view second, unsigned ranges, const LogWatch* watch);

}  // namespace nv
