#include "trends/escape.h"

#include <cstdio>

#include "core/text.h"

namespace nv::trends {

namespace {

// Bytes no reader should get raw: control bytes, and the five that Windows-1252 leaves undefined
// (they would be C1 control characters).
bool IsUnshowable(char c) { return IsControlByte(c) || IsUndefinedAnsi(c); }

// Each unshowable byte as "?", as the bulletins show control bytes.
std::string Showable(std::string_view bytes) {
  std::string out(bytes);
  for (char& c : out) {
    if (IsUnshowable(c)) c = '?';
  }
  return out;
}

}  // namespace

std::string HtmlText(std::string_view bytes) {
  // Quotes stay as they are, as in the bulletin.
  return Utf8FromAnsi(EscapeHtml(Showable(bytes), {.quotes = false}));
}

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
          PutUtf8(out, AnsiChar(c));
        }
    }
  }
  return out + '"';
}

}  // namespace nv::trends
