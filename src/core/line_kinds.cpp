#include "core/line_kinds.h"

#include <cstring>

namespace nv {

namespace {

unsigned Pair(char a, char b) {
  return static_cast<unsigned>(static_cast<unsigned char>(a)) << 8 |
         static_cast<unsigned char>(b);
}

}  // namespace

LineKinds::LineKinds(std::string_view today_key) {
  Add(std::string(40, '-'), kSeparatorLine);
  Add(std::string(today_key), kTodayLine);
  Add("Run client", kClientLine);
  Add("Wrote message", kMessageLine);
  Add("File", kFileLine);
  Add("downloaded", kDownloadedLine);
  Add("uploaded", kUploadedLine);
  Add("Running door", kDoorLine);
  Add("failed password check", kFailedLoginLine);
  Add("Signed", kSignOffLine);
}

void LineKinds::Add(std::string bytes, unsigned kind) {
  if (bytes.empty()) {
    always_ |= kind;
  } else if (bytes.size() == 1) {
    short_kinds_[short_texts_.size()] = kind;
    short_texts_ += bytes;
  } else {
    const unsigned pair = Pair(bytes[0], bytes[1]);
    starts_[pair >> 6] |= uint64_t{1} << (pair & 63);
    texts_[count_++] = Text{std::move(bytes), kind};
  }
}

unsigned LineKinds::Of(std::string_view line) const {
  unsigned kinds = always_;
  const char* p = line.data();
  const size_t n = line.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    const unsigned pair = Pair(p[i], p[i + 1]);
    if (!(starts_[pair >> 6] >> (pair & 63) & 1)) continue;
    for (size_t t = 0; t < count_; ++t) {
      const std::string& text = texts_[t].bytes;
      if (text.size() <= n - i && text[0] == p[i] && text[1] == p[i + 1] &&
          std::memcmp(text.data(), p + i, text.size()) == 0) {
        kinds |= texts_[t].kind;
      }
    }
  }
  for (size_t t = 0; t < short_texts_.size(); ++t) {
    if (line.find(short_texts_[t]) != std::string_view::npos) kinds |= short_kinds_[t];
  }
  return kinds;
}

}  // namespace nv
