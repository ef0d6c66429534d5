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

}  // namespace

std::string Utf8FromAnsi(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) PutUtf8(out, CodePoint(c));
  return out;
}

std::string HtmlText(std::string_view bytes) { return Utf8FromAnsi(HtmlSafe(bytes)); }

std::string CsvText(std::string_view bytes) {
  std::string text = Utf8FromAnsi(bytes);
  const bool formula =
      !text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@');
  if (formula) text.insert(0, 1, '\'');
  if (!formula && text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

std::string JsonText(std::string_view bytes) {
  std::string out = "\"";
  for (const char c : Utf8FromAnsi(bytes)) {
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
        if (IsControlByte(c)) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned char>(c));
          out += hex;
        } else {
          out += c;
        }
    }
  }
  return out + '"';
}

}  // namespace nv::trends
