/*
 * Works on text byte by byte in the Windows ANSI code page: changing case, trimming and cutting,
 * reading numbers, escaping for HTML and converting to and from UTF-8. The functions share no
 * state. Trim and Cut return views into their input, which must outlive them, while the string
 * results are copies.
 */
#include "core/text.h"

#include <limits>

namespace nv {

char UpperChar(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
  // Here a small letter lies 32 above its capital. F7 is the division sign, and 32 below it lies
  // the multiplication sign, so it must stay as it is.
  if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 32);  // à..þ, not ÷
  switch (b) {
    case 0x9A:  // š
    case 0x9C:  // œ
    case 0x9E:  // ž
      return static_cast<char>(b - 0x10);
    case 0xFF:  // ÿ
      return static_cast<char>(0x9F);
    default:
      return c;
  }
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperChar(c);
  return out;
}

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  // Empty or all blank: without this return, the length below would be computed from npos.
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

size_t Column(std::string_view text, std::string_view part) {
  const size_t at = text.find(part);
  return at == std::string_view::npos ? 0 : at + 1;
}

std::string_view Cut(std::string_view text, size_t start, size_t count) {
  // Column 0 would wrap around below, and substr throws past the end. Cut("ABCDE", 4, 5) gives
  // "DE".
  if (start == 0 || start > text.size()) return {};
  return text.substr(start - 1, count);
}

int64_t NumericValue(std::string_view text) {
  // Any value below the limit can take one more digit without overflow. From there on digits are
  // still read but no longer added.
  constexpr int64_t kLimit = std::numeric_limits<int64_t>::max() / 10 - 10;
  int64_t value = 0;
  bool negative = false;
  bool sign_allowed = true;
  for (const char c : text) {
    // Blanks are skipped between digits too: "1 234" gives 1234 and "- 5" gives -5, while "12-3"
    // stops at 12.
    if (c == ' ') continue;
    if (sign_allowed && (c == '-' || c == '+')) {
      negative = c == '-';
      sign_allowed = false;
      continue;
    }
    if (c < '0' || c > '9') break;
    sign_allowed = false;
    if (value < kLimit) value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

std::string PadRight(std::string_view text, size_t width) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

std::string PadLeft(std::string_view text, size_t width) {
  std::string out;
  if (text.size() < width) out.assign(width - text.size(), ' ');
  out += text;
  return out;
}

void AddCount(int16_t& count, int delta) {
  // The sum is made in int, where it can be compared before it is narrowed. A count of 32760 plus
  // 10 stays 32760; it is not raised to 32767.
  const int sum = count + delta;
  if (sum >= std::numeric_limits<int16_t>::min() && sum <= std::numeric_limits<int16_t>::max()) {
    count = static_cast<int16_t>(sum);
  }
}

void AppendEscapedHtml(std::string& out, std::string_view text, HtmlEscaping how) {
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += how.quotes ? "&quot;" : "\"";
        break;
      default:
        // With the option set, tabs and line breaks become "?" as well.
        out += how.control_bytes_as_question_marks && IsControlByte(c) ? '?' : c;
    }
  }
}

std::string EscapeHtml(std::string_view text, HtmlEscaping how) {
  std::string html;
  AppendEscapedHtml(html, text, how);
  return html;
}

// The size of the character decides between one, two and three bytes: 0x20AC becomes E2 82 AC.
void PutUtf8(std::string& out, char16_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Utf8FromAnsi(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) PutUtf8(out, AnsiChar(c));
  return out;
}

std::string AnsiFromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // Length 0 marks a byte that cannot start a character here: a continuation byte or the lead of
    // a four-byte form.
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 0;
    char32_t cp = length == 1 ? lead : length == 2 ? (lead & 0x1F) : (lead & 0x0F);
    bool valid = length != 0 && i + length <= utf8.size();
    for (size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      valid = (next >> 6) == 2;
      cp = (cp << 6) | (next & 0x3F);
    }
    // After a bad sequence only one byte is skipped, so reading can resume at the next good lead.
    // The four bytes F0 9F 98 80 thus give four question marks, whereas a valid character outside
    // the code page gives one.
    i += valid ? length : 1;
    char byte = '?';
    if (valid && (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))) {
      byte = static_cast<char>(cp);
    } else if (valid) {
      // Characters of the bytes 80 to 9F are found by searching the table: 0x20AC is entry 0 and
      // gives byte 80. Without a match the "?" stays.
      for (size_t b = 0; b < kAnsiHigh.size(); ++b) {
        if (kAnsiHigh[b] == cp) byte = static_cast<char>(0x80 + b);
      }
    }
    out += byte;
  }
  return out;
}

}  // namespace nv
