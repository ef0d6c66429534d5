/*
 * Converts between Windows-1252 bytes and Qt strings with one table for both directions. Each byte
 * has a character of its own, including the five the code page leaves undefined, so bytes that go
 * through FromAnsi and back through ToAnsi return unchanged.
 */
#include "ui/ansi_text.h"

#include <array>
#include <unordered_map>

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

const std::unordered_map<char16_t, char>& ByteOf() {
  static const std::unordered_map<char16_t, char> table = [] {
    std::unordered_map<char16_t, char> t;
    // The reverse table is made from CharOf itself, once at the first call, so the two directions
    // cannot drift apart.
    for (int b = 0; b < 256; ++b)
      t.emplace(CharOf(static_cast<unsigned char>(b)), static_cast<char>(b));
    return t;
  }();
  return table;
}

}  // namespace

QString FromAnsi(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  // The cast matters where char is signed: byte 80 would otherwise be negative and miss the table.
  for (const char c : bytes) text.append(QChar(CharOf(static_cast<unsigned char>(c))));
  return text;
}

std::string ToAnsi(const QString& text) {
  const auto& table = ByteOf();
  std::string bytes;
  bytes.reserve(static_cast<size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // A character beyond the first plane is one "?", not one for each half of it.
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    // `c` is still the first half of a pair here, which the table does not hold, so the pair
    // becomes a single "?".
    const auto it = table.find(c.unicode());
    bytes += it == table.end() ? '?' : it->second;
  }
  return bytes;
}

}  // namespace nv
