#include "core/line_kinds.h"

#include <array>
#include <cstring>
#include <memory>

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
    : key_(today_key), whole_key_(whole_key) {
  if (key_.size() < 2) return;
  const size_t slash = key_.find('/');
  if (slash != std::string::npos && slash >= 1) key_pair_at_ = slash - 1;
  key_pair_ = Pair(key_.data() + key_pair_at_);
}

unsigned LineKinds::Of(std::string_view line) const {
  // A key too short for a pair, which only a test makes, is searched for the plain way.
  unsigned kinds = key_.size() < 2 && line.find(key_) != std::string_view::npos ? kTodayLine : 0u;
  const std::array<bool, 65536>& starts = Starts();
  const char* p = line.data();
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const uint16_t pair = Pair(p + i);
    if (pair == key_pair_ && key_.size() >= 2 && i >= key_pair_at_ &&
        At(line, i - key_pair_at_, key_)) {
      const size_t at = i - key_pair_at_;
      if (!whole_key_ ||
          ((at == 0 || !IsDigitAt(line, at - 1)) && !IsDigitAt(line, at + key_.size()))) {
        kinds |= kTodayLine;
      }
    }
    if (!starts[pair]) continue;
    for (const Text& text : kTexts) {
      // A kind found once needs no second look: a separator line has 39 pairs of hyphens.
      if (!(kinds & text.kind) && text.bytes[0] == p[i] && text.bytes[1] == p[i + 1] &&
          At(line, i, text.bytes)) {
        kinds |= text.kind;
      }
    }
  }
  return kinds;
}

}  // namespace nv
