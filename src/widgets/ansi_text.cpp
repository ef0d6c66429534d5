#include "widgets/ansi_text.h"

#include <array>

namespace nv {

namespace {

// Bytes 80-9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

char16_t CharOf(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : char16_t{byte};
}

// The byte for a character outside 00-7F and A0-FF, which stand for themselves; -1 when the code
// page has none.
int HighControlByte(char16_t c) {
  for (size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == c) return static_cast<int>(0x80 + i);
  }
  return -1;
}

}  // namespace

// Both directions write into storage sized once: a log of many megabytes goes through here.
QString FromAnsi(std::string_view bytes) {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char c : bytes) *out++ = QChar(CharOf(static_cast<unsigned char>(c)));
  return text;
}

std::string ToAnsi(const QString& text) {
  std::string bytes(static_cast<size_t>(text.size()), '\0');
  const QChar* in = text.constData();
  const QChar* const end = in + text.size();
  char* out = bytes.data();
  for (; in != end; ++in) {
    const char16_t c = in->unicode();
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      *out++ = static_cast<char>(c);
      continue;
    }
    // A character beyond the first plane is one "?", not one for each half of it.
    if (in->isHighSurrogate() && in + 1 != end && in[1].isLowSurrogate()) ++in;
    const int byte = HighControlByte(c);
    *out++ = byte < 0 ? '?' : static_cast<char>(byte);
  }
  bytes.resize(static_cast<size_t>(out - bytes.data()));
  return bytes;
}

}  // namespace nv
