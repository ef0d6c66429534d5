#include "trends/escape.h"

#include <cstdio>

#include "core/text.h"
#include "reports/caller_list.h"
#include "reports/html_bulletin.h"

namespace nv::trends {

namespace {

// Code points of 0x80..0x9F in Windows-1252; the undefined five map to themselves.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t CodePoint(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : static_cast<char16_t>(b);
}

// Bytes no reader should get raw: control bytes, and the five that Windows-1252 leaves undefined
// (they would be C1 control characters).
bool IsUnshowable(char c) {
  const auto b = static_cast<unsigned char>(c);
  return IsControlByte(c) || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

// Each unshowable byte as "?", as the bulletins show control bytes.
std::string Showable(std::string_view bytes) {
  std::string out(bytes);
  for (char& c : out) {
    if (IsUnshowable(c)) c = '?';
  }
  return out;
}

}  // namespace

std::string Utf8FromAnsi(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) PutUtf8(out, CodePoint(c));
  return out;
}

std::string HtmlText(std::string_view bytes) { return Utf8FromAnsi(HtmlSafe(Showable(bytes))); }

std::string CsvText(std::string_view bytes) {
  const bool formula =
      !bytes.empty() && std::string_view("=+-@\t\r").find(bytes[0]) != std::string_view::npos;
  std::string text = Utf8FromAnsi(Showable(bytes));
  if (formula) text.insert(0, 1, '\'');
  if (!formula && text.find_first_of(",\"") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

std::string JsonText(std::string_view bytes) {
  std::string out = "\"";
  for (const char c : bytes) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (IsUnshowable(c)) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned char>(c));
          out += hex;
        } else {
          PutUtf8(out, CodePoint(c));
        }
    }
  }
  return out + '"';
}

}  // namespace nv::trends
