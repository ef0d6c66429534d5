// The kinds of activity-log line the session parser acts on, each the presence of a text
// anywhere in the line; a line may be of several.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nv {

enum LineKind : unsigned {
  kSeparatorLine = 1u << 0,    // forty hyphens
  kTodayLine = 1u << 1,        // TodayKey
  kClientLine = 1u << 2,       // "Run client"
  kMessageLine = 1u << 3,      // "Wrote message"
  kFileLine = 1u << 4,         // "File"
  kDownloadedLine = 1u << 5,   // "downloaded"
  kUploadedLine = 1u << 6,     // "uploaded"
  kDoorLine = 1u << 7,         // "Running door"
  kFailedLoginLine = 1u << 8,  // "failed password check"
  kSignOffLine = 1u << 9,      // "Signed"
};

// Finds every kind of a line in one pass over it. On a busy day each line of an open session
// meets ten tests, and a search of the line for each text was most of the scan's time; here the
// pairs of neighbouring bytes are compared sixteen at a time with the few pairs that begin a text,
// and the texts are compared only where one may begin.
class LineKinds {
 public:
  // `whole_key`: the key counts only where no digit stands just before or after it, so that
  // "12/18/26" is no line of 2/18/26 (the trends program's rule; the daily run keeps the plain
  // substring test).
  explicit LineKinds(std::string_view today_key, bool whole_key = false);
  unsigned Of(std::string_view line) const;

 private:
  void AddPair(uint16_t pair);
  unsigned Hits(const char* at) const;
  void Look(std::string_view line, size_t i, unsigned& kinds) const;

  // The distinct pairs that begin a text, and the key's pair: eight and one.
  static constexpr size_t kMaxPairs = 9;
  uint16_t pairs_[kMaxPairs] = {};
  size_t pair_count_ = 0;
  // Each pair's first and second byte, sixteen times over.
  alignas(16) char firsts_[kMaxPairs][16];
  alignas(16) char seconds_[kMaxPairs][16];
  const bool* starts_;  // for each pair, whether a text begins with it
  uint16_t hyphens_;    // the pair of a separator
  std::string key_;
  bool whole_key_ = false;
  // A pair of the key's bytes and where it stands in the key: the pair that ends at its last
  // "/", the day's last digit and the slash, which only a date of that day or of a few others
  // holds, where there is one (the first two bytes are also a time's hour, and every date of a
  // month shares the pair at the first "/").
  uint16_t key_pair_ = 0;
  size_t key_pair_at_ = 0;
};

}  // namespace nv
