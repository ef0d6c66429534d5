// The text rules every part of the program shares. Text is bytes of the Windows ANSI code page;
// positions are counted from 1, and 0 means "not there".
#pragma once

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

// Appends the UTF-8 form of a character of the Basic Multilingual Plane.
void PutUtf8(std::string& out, char16_t cp);

// Adds `delta` to a 16-bit count; a result outside the 16-bit range leaves the count as it was.
void AddCount(int16_t& count, int delta);

}  // namespace nv
