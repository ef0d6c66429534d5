#include "core/line_reader.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace nv {

namespace {
// A block small enough to stay in a core's cache from the copy to the search of it; the bound is
// asked after about a MiB of them, since a look costs some reads of its own.
constexpr size_t kBlock = 256 << 10;
constexpr uint64_t kAskEvery = 1 << 20;
}  // namespace

#if defined(__SSE2__)
// The first and the last byte of `part` tested at sixteen places at once, and in a date key the
// day's last digit too, the one before its last "/"; only where all match is the whole part
// compared, so this runs at the speed of memory. A month's log has its month and year in every
// date, and logs of many years have the day's digit in a tenth of them: together they pass
// almost nothing on.
static size_t DayDigitAt(std::string_view part) {
  const size_t slash = part.rfind('/');
  return slash != std::string_view::npos && slash >= 2 && slash < part.size() ? slash - 1 : 0;
}

// Tests each place whose bit is set in `mask`, places counted from `i`.
static bool MatchIn(std::string_view text, std::string_view part, size_t i, unsigned mask,
                    size_t& at) {
  for (; mask != 0; mask &= mask - 1) {
    at = i + static_cast<size_t>(__builtin_ctz(mask));
    if (std::memcmp(text.data() + at + 1, part.data() + 1, part.size() - 2) == 0) return true;
  }
  return false;
}

static size_t FindWithSse2(std::string_view text, std::string_view part) {
  const size_t n = part.size();
  const size_t mid = DayDigitAt(part);
  const __m128i first = _mm_set1_epi8(part.front());
  const __m128i last = _mm_set1_epi8(part.back());
  const __m128i day = _mm_set1_epi8(part[mid]);
  size_t i = 0;
  for (; i + n - 1 + 16 <= text.size(); i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i + n - 1));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i + mid));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(
        _mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last)), _mm_cmpeq_epi8(c, day))));
    if (size_t at = 0; MatchIn(text, part, i, mask, at)) return at;
  }
  const size_t rest = text.substr(i).find(part);
  return rest == std::string_view::npos ? rest : i + rest;
}

#if defined(__GNUC__) && defined(__x86_64__)
#define NV_FIND_AVX2 1
// The same test at thirty-two places at once, on processors that have it: half the work per
// byte, where a big log's search spends most of its time outside the kernel's copy.
__attribute__((target("avx2"))) static size_t FindWithAvx2(std::string_view text,
                                                           std::string_view part) {
  const size_t n = part.size();
  const size_t mid = DayDigitAt(part);
  const __m256i first = _mm256_set1_epi8(part.front());
  const __m256i last = _mm256_set1_epi8(part.back());
  const __m256i day = _mm256_set1_epi8(part[mid]);
  size_t i = 0;
  for (; i + n - 1 + 32 <= text.size(); i += 32) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + i + n - 1));
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + i + mid));
    const unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(
        _mm256_and_si256(_mm256_and_si256(_mm256_cmpeq_epi8(a, first), _mm256_cmpeq_epi8(b, last)),
                         _mm256_cmpeq_epi8(c, day))));
    if (size_t at = 0; MatchIn(text, part, i, mask, at)) return at;
  }
  const size_t rest = FindWithSse2(text.substr(i), part);
  return rest == std::string_view::npos ? rest : i + rest;
}
#endif
#endif

size_t FindBytes(std::string_view text, std::string_view part) {
  if (part.empty()) return 0;
  if (part.size() > text.size()) return std::string_view::npos;
#if defined(NV_FIND_AVX2)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (part.size() >= 2 && avx2) return FindWithAvx2(text, part);
#endif
#if defined(__SSE2__)
  if (part.size() >= 2) return FindWithSse2(text, part);
#endif
#if defined(__GLIBC__)
  const void* at = memmem(text.data(), text.size(), part.data(), part.size());
  return at ? static_cast<size_t>(static_cast<const char*>(at) - text.data())
            : std::string_view::npos;
#else
  const auto it = std::search(text.begin(), text.end(),
                              std::boyer_moore_horspool_searcher(part.begin(), part.end()));
  return it == text.end() ? std::string_view::npos : static_cast<size_t>(it - text.begin());
#endif
}

LineReader::LineReader(host::File& file) : file_(file), buffer_(kBlock) {}

LineReader::LineReader(host::File& file, uint64_t from)
    : file_(file), buffer_(kBlock), filled_(from), positioned_(true), line_start_(from) {}

LineReader::LineReader(host::File& file, uint64_t from, ReadBound bound)
    : file_(file),
      bound_(std::move(bound)),
      buffer_(kBlock),
      filled_(from),
      positioned_(true),
      line_start_(from),
      asked_to_(from) {}

bool LineReader::Fill() {
  if (eof_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  // Room for a line of kMaxLine bytes and its line end, and never much more.
  if (end_ == buffer_.size()) buffer_.resize(std::min(buffer_.size() * 2, kMaxLine + kBlock));
  const size_t room = static_cast<size_t>(
      std::min<uint64_t>(buffer_.size() - end_, bound_.end - std::min(bound_.end, filled_)));
  size_t got = 0;
  const host::IoError err = room == 0 ? host::IoError::None
                            : positioned_
                                ? host::ReadAt(file_, filled_, buffer_.data() + end_, room, got)
                                : host::Read(file_, buffer_.data() + end_, room, got);
  // Also after a read that found less than it asked for (a log cut shorter ends early), and
  // after the read that reaches the bound, so that no byte read goes unasked.
  const uint64_t read_to = filled_ + got;
  if (bound_.after_block && room > 0 &&
      (got < room || read_to >= bound_.end || read_to - asked_to_ >= kAskEvery)) {
    asked_to_ = read_to;
    bound_.after_block(read_to);
  }
  if (err != host::IoError::None) {
    error_ = err;
    eof_ = true;
    return false;
  }
  if (got == 0) {
    eof_ = true;
    return false;
  }
  end_ += got;
  filled_ += got;
  return true;
}

void LineReader::DropRestOfLine() {
  while (drop_rest_) {
    const std::string_view have(Data() + begin_, end_ - begin_);
    if (const size_t lf = have.find('\n'); lf != std::string_view::npos) {
      begin_ += lf + 1;
      drop_rest_ = false;
    } else {
      begin_ = end_;
      if (!Fill()) drop_rest_ = false;
    }
  }
}

bool LineReader::ReadLine(std::string_view& line) {
  DropRestOfLine();
  line_start_ = Position();
  size_t scanned = 0;  // bytes after begin_ known to hold no LF
  for (;;) {
    const char* start = Data() + begin_;
    const size_t have = end_ - begin_;
    if (const void* lf = std::memchr(start + scanned, '\n', have - scanned)) {
      size_t length = static_cast<size_t>(static_cast<const char*>(lf) - start);
      // A line that ends the bytes in hand: the next ones are read first, while the line is still
      // the reader's to move, so that AtEnd, asked while the caller holds it, reads over nothing.
      if (begin_ + length + 1 == end_ && !eof_) {
        Fill();
        scanned = length;
        continue;
      }
      begin_ += length + 1;
      if (length > 0 && start[length - 1] == '\r') --length;
      line = std::string_view(start, std::min(length, kMaxLine));
      return true;
    }
    // No LF in the first kMaxLine bytes and the two that could end such a line: cut it there.
    // The line is kept aside: passing over its rest moves the bytes in hand, and the caller may
    // ask AtEnd while it holds the line.
    if (have >= kMaxLine + 2) {
      cut_line_.assign(start, kMaxLine);
      line = cut_line_;
      begin_ += kMaxLine;
      drop_rest_ = true;
      return true;
    }
    scanned = have;
    if (!Fill()) {
      if (begin_ == end_) return false;
      line = std::string_view(Data() + begin_, std::min(end_ - begin_, kMaxLine));
      begin_ = end_;
      return true;
    }
  }
}

bool LineReader::SkipToLineContaining(std::string_view part, std::string_view& line) {
  DropRestOfLine();
  size_t searched = 0;  // bytes after begin_ known not to start `part`
  for (;;) {
    const std::string_view have(Data() + begin_, end_ - begin_);
    for (size_t from = searched;;) {
      const size_t at = FindBytes(have.substr(from), part);
      if (at == std::string_view::npos) break;
      const size_t found = from + at;
      const size_t lf = have.rfind('\n', found);
      const size_t line_start = lf == std::string_view::npos ? 0 : lf + 1;
      if (found + part.size() - line_start <= kMaxLine) {
        begin_ += line_start;
        return ReadLine(line);
      }
      // Past the cut of an over-long line: the rest of that line does not count.
      const size_t next_lf = have.find('\n', found);
      if (next_lf == std::string_view::npos) break;
      from = next_lf + 1;
    }
    // Whole lines without the text are done with; the unfinished last one waits for more.
    const size_t lf = have.rfind('\n');
    const size_t keep_from = lf == std::string_view::npos ? 0 : lf + 1;
    begin_ += keep_from;
    const size_t kept = have.size() - keep_from;
    if (kept >= kMaxLine + 2) {
      // An over-long line, searched as far as it counts.
      begin_ = end_;
      drop_rest_ = true;
      DropRestOfLine();
      searched = 0;
      continue;
    }
    searched = kept >= part.size() ? kept - part.size() + 1 : 0;
    if (!Fill()) {
      begin_ = end_;
      return false;
    }
  }
}

bool LineReader::AtEnd() {
  if (has_rest_) return false;
  DropRestOfLine();
  return begin_ == end_ && !Fill();
}

bool LineReader::ReadField(std::string& field) {
  std::string_view text;
  if (has_rest_) {
    text = rest_of_line_;
  } else if (!ReadLine(text)) {
    return false;
  }
  const size_t first = text.find_first_not_of(' ');
  text = first == std::string_view::npos ? std::string_view() : text.substr(first);
  const size_t comma = text.find(',');
  field.assign(text.substr(0, comma));
  if (comma != std::string_view::npos && comma + 1 < text.size()) {
    std::string rest(text.substr(comma + 1));  // text may point into rest_of_line_
    rest_of_line_.swap(rest);
    has_rest_ = true;
  } else {
    has_rest_ = false;
  }
  return true;
}

}  // namespace nv
