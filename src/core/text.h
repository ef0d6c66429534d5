// The text rules every part of the program shares. Text is bytes of the Windows ANSI code page;
// positions are counted from 1, and 0 means "not there".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace nv {

// Upper case in the Windows ANSI code page: ASCII letters and the accented letters of
// Windows-1252. The one place where letters change case.
char UpperChar(char c);
std::string Upper(std::string_view text);

// Removes space characters (and nothing else) at both ends.
std::string_view Trim(std::string_view text);

inline bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Column of the first `part` in `text`, from 1; 0 when absent.
size_t Column(std::string_view text, std::string_view part);

// `count` characters from column `start` (from 1), fewer where the text is shorter. Callers
// check that start >= 1 and count >= 0 first: each of them does something of its own otherwise.
std::string_view Cut(std::string_view text, size_t start, size_t count);

// The decimal number that a text spells: blanks ignored, a leading sign allowed, reading stops at
// the first other character, 0 without digits. Saturates far beyond any use instead of wrapping.
int64_t NumericValue(std::string_view text);

// `text` followed by blanks up to `width` characters; unchanged when it is as long or longer.
std::string PadRight(std::string_view text, size_t width);
// Blanks before `text` up to `width` characters; unchanged when it is as long or longer.
std::string PadLeft(std::string_view text, size_t width);

// Bytes below 32 and 127: in a caller's name or calling-from text they are whatever someone
// typed at the login prompt, and a terminal or browser would act on them.
inline bool IsControlByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 32 || b == 127;
}

// The characters of bytes 80-9F in Windows-1252; the rest of the code page equals Latin-1. The
// five bytes the code page leaves undefined (81 8D 8F 90 9D) stand for the control characters of
// the same number, so every byte keeps a character of its own.
inline constexpr std::array<char16_t, 32> kAnsiHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// The character of one byte of the Windows ANSI code page. Inline: whole logs go through it.
inline char16_t AnsiChar(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 0x80 && b <= 0x9F ? kAnsiHigh[b - 0x80] : char16_t{b};
}

// The five bytes that Windows-1252 leaves undefined.
inline bool IsUndefinedAnsi(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

// How EscapeHtml treats what lies beyond "&", "<" and ">", which always become named references.
struct HtmlEscaping {
  bool quotes = true;  // '"' as "&quot;", so the text may stand in an attribute value too
  // Control bytes as "?": caller text, which has no business sending them to a browser.
  bool control_bytes_as_question_marks = false;
};

// `text` as HTML text, the bytes kept in their code page.
std::string EscapeHtml(std::string_view text, HtmlEscaping how = {});
// The same, appended to `out`: for pages built of many small pieces.
void AppendEscapedHtml(std::string& out, std::string_view text, HtmlEscaping how = {});

// Appends the UTF-8 form of a character of the Basic Multilingual Plane.
void PutUtf8(std::string& out, char16_t cp);

// Windows-1252 to UTF-8, every byte to the character AnsiChar gives it, so no byte is lost.
std::string Utf8FromAnsi(std::string_view bytes);
// Back again: each character of the code page to its byte; any other character, or a byte that
// is no UTF-8, becomes "?".
std::string AnsiFromUtf8(std::string_view utf8);

// Adds `delta` to a 16-bit count; a result outside the 16-bit range leaves the count as it was.
void AddCount(int16_t& count, int delta);

}  // namespace nv
