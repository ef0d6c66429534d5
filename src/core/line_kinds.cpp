#include "core/line_kinds.h"

#include <array>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nv {

namespace {

struct Text {
  std::string_view bytes;
  unsigned kind;
};

const std::string kHyphens(40, '-');

// The texts of every day; the key is the day's own.
const Text kTexts[] = {
    {kHyphens, kSeparatorLine},      {"Run client", kClientLine},
    {"Wrote message", kMessageLine}, {"File", kFileLine},
    {"downloaded", kDownloadedLine}, {"uploaded", kUploadedLine},
    {"Running door", kDoorLine},     {"failed password check", kFailedLoginLine},
    {"Signed", kSignOffLine},
};

// Two bytes as one load reads them, whatever the machine's byte order.
uint16_t Pair(const char* at) {
  uint16_t pair;
  std::memcpy(&pair, at, 2);
  return pair;
}

// For each pair of bytes, whether one of kTexts begins with it: 64 KiB, made once and shared by
// every parser (the trends program has one for each day of the logs).
const std::array<bool, 65536>& Starts() {
  static const std::unique_ptr<std::array<bool, 65536>> starts = [] {
    auto table = std::make_unique<std::array<bool, 65536>>();
    for (const Text& text : kTexts) (*table)[Pair(text.bytes.data())] = true;
    return table;
  }();
  return *starts;
}

bool At(std::string_view line, size_t i, std::string_view text) {
  return text.size() <= line.size() - i &&
         std::memcmp(line.data() + i, text.data(), text.size()) == 0;
}

bool IsDigitAt(std::string_view line, size_t i) {
  return i < line.size() && line[i] >= '0' && line[i] <= '9';
}

}  // namespace

LineKinds::LineKinds(std::string_view today_key, bool whole_key)
    : starts_(Starts().data()),
      hyphens_(Pair(kHyphens.data())),
      key_(today_key),
      whole_key_(whole_key) {
  for (const Text& text : kTexts) AddPair(Pair(text.bytes.data()));
  if (key_.size() >= 2) {
    const size_t slash = key_.rfind('/');
    if (slash != std::string::npos && slash >= 1) key_pair_at_ = slash - 1;
    key_pair_ = Pair(key_.data() + key_pair_at_);
    AddPair(key_pair_);
  }
  // The rest repeat the first, so that every line compares a fixed number of pairs.
  for (size_t k = 0; k < kMaxPairs; ++k) {
    char bytes[2];
    std::memcpy(bytes, &pairs_[k < pair_count_ ? k : 0], 2);
    std::memset(firsts_[k], bytes[0], 16);
    std::memset(seconds_[k], bytes[1], 16);
  }
}

void LineKinds::AddPair(uint16_t pair) {
  for (size_t i = 0; i < pair_count_; ++i) {
    if (pairs_[i] == pair) return;
  }
  pairs_[pair_count_++] = pair;
}

// The kinds that a text beginning at `i`, a place where a known pair stands, may give.
void LineKinds::Look(std::string_view line, size_t i, unsigned& kinds) const {
  const char* p = line.data();
  const uint16_t pair = Pair(p + i);
  // A separator line holds 39 pairs of hyphens, and the first that begins the forty is enough.
  if ((kinds & kSeparatorLine) && pair == hyphens_) return;
  if (pair == key_pair_ && key_.size() >= 2 && i >= key_pair_at_ &&
      At(line, i - key_pair_at_, key_)) {
    const size_t at = i - key_pair_at_;
    if (!whole_key_ ||
        ((at == 0 || !IsDigitAt(line, at - 1)) && !IsDigitAt(line, at + key_.size()))) {
      kinds |= kTodayLine;
    }
  }
  if (!starts_[pair]) return;
  for (const Text& text : kTexts) {
    // A kind found once needs no second look: a separator line has 39 pairs of hyphens.
    if (!(kinds & text.kind) && text.bytes[0] == p[i] && text.bytes[1] == p[i + 1] &&
        At(line, i, text.bytes)) {
      kinds |= text.kind;
    }
  }
}

#if defined(__SSE2__)
// The places among the sixteen from `at` where one of the pairs begins, as bits.
inline unsigned LineKinds::Hits(const char* at) const {
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
  __m128i hits = _mm_setzero_si128();
  for (size_t k = 0; k < kMaxPairs; ++k) {
    const __m128i first = _mm_load_si128(reinterpret_cast<const __m128i*>(firsts_[k]));
    const __m128i second = _mm_load_si128(reinterpret_cast<const __m128i*>(seconds_[k]));
    hits = _mm_or_si128(hits, _mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, second)));
  }
  return static_cast<unsigned>(_mm_movemask_epi8(hits));
}
#endif

unsigned LineKinds::Of(std::string_view line) const {
  // A key too short for a pair, which only a test makes, is searched for the plain way.
  unsigned kinds = key_.size() < 2 && line.find(key_) != std::string_view::npos ? kTodayLine : 0u;
  const char* p = line.data();
  const size_t n = line.size();
#if defined(__SSE2__)
  // Sixteen places at a time, each pair compared with the few that begin a text; most of a
  // line's places begin none, and only those that do are looked at one by one. The last few
  // places are those of the last sixteen again, the ones already seen left out, or, in a line
  // shorter than that, compared in a copy, as the line may end at the end of readable memory.
  size_t i = 0;
  for (; i + 17 <= n; i += 16) {
    for (unsigned mask = Hits(p + i); mask != 0; mask &= mask - 1) {
      Look(line, i + static_cast<size_t>(__builtin_ctz(mask)), kinds);
    }
  }
  if (i + 1 < n && n >= 17) {
    const size_t last = n - 17;
    for (unsigned mask = Hits(p + last) >> (i - last) << (i - last); mask != 0; mask &= mask - 1) {
      Look(line, last + static_cast<size_t>(__builtin_ctz(mask)), kinds);
    }
  } else if (i + 1 < n) {
    alignas(16) char rest[32] = {};
    std::memcpy(rest, p + i, n - i);
    const unsigned places = (1u << (n - i - 1)) - 1;  // the pairs that lie within the line
    for (unsigned mask = Hits(rest) & places; mask != 0; mask &= mask - 1) {
      Look(line, i + static_cast<size_t>(__builtin_ctz(mask)), kinds);
    }
  }
#else
  for (size_t i = 0; i + 1 < n; ++i) {
    if (starts_[Pair(p + i)] || Pair(p + i) == key_pair_) Look(line, i, kinds);
  }
#endif
  return kinds;
}

}  // namespace nv
