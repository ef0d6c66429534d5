#include "widgets/ansi_text.h"

#include "core/text.h"

namespace nv {

namespace {

// The byte for a character outside 00-7F and A0-FF, which stand for themselves; -1 when the code
// page has none.
int HighControlByte(char16_t c) {
  for (size_t i = 0; i < kAnsiHigh.size(); ++i) {
    if (kAnsiHigh[i] == c) return static_cast<int>(0x80 + i);
  }
  return -1;
}

}  // namespace

// Both directions write into storage sized once: a log of many megabytes goes through here.
QString FromAnsi(std::string_view bytes) {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char c : bytes) *out++ = QChar(AnsiChar(c));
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
