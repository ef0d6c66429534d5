/*
 * Checks the text helpers byte by byte against the Windows-1252 code page, and the date helpers
 * that build the today key. Text is handled as single bytes, so the cases above 0x7F matter as
 * much as the ASCII ones.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include "core/today_key.h"

namespace nv {
namespace {

TEST(Text, UpperFollowsTheAnsiCodePage) {
  EXPECT_EQ(Upper("abc xyz 09"), "ABC XYZ 09");
  // 0xFF becomes 0x9F, not 0xDF as the usual distance of 0x20 would give; 0xF7 and 0xDF have no
  // capital in this code page and stay.
  EXPECT_EQ(Upper("\xE9t\xE9 \xFF \x9A \xF7 \xDF"), "\xC9T\xC9 \x9F \x8A \xF7 \xDF");
}

TEST(Text, TrimRemovesSpacesOnly) {
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(Trim("\ta\t"), "\ta\t");
  EXPECT_EQ(Trim("   "), "");
}

TEST(Text, NumericValue) {
  const struct {
    const char* text;
    int64_t value;
  } cases[] = {
      {"12", 12}, {" 7", 7}, {"1 2", 12},   {"-3", -3}, {"+4", 4},  {" - 5", -5}, {"2.5", 2},
      {"ALL", 0}, {"", 0},   {"12ab3", 12}, {"3-", 3},  {"--3", 0}, {"0:", 0},
  };
  // Blanks are skipped even between digits or after the sign, so "1 2" is 12. Reading stops at the
  // first other character, and without a digit before it the value is 0.
  for (const auto& c : cases) EXPECT_EQ(NumericValue(c.text), c.value) << c.text;
}

TEST(Text, CountsStopAtTheSixteenBitLimit) {
  int16_t n = 32766;
  AddCount(n, 1);
  EXPECT_EQ(n, 32767);
  // A plain 16-bit addition would wrap to -32768 here.
  AddCount(n, 1);
  EXPECT_EQ(n, 32767);
  n = -32768;
  AddCount(n, -1);
  EXPECT_EQ(n, -32768);
}

// The help pages escape quotes for their attributes; caller text in the bulletin keeps its quotes
// and shows control bytes as "?". Both keep every other byte, high ones too.
TEST(Text, EscapeHtmlKeepsItsTwoOptionsApart) {
  const std::string_view text = "a&b<c>\"d\"\x01\x7F\xE9\x9D";
  EXPECT_EQ(EscapeHtml(text), "a&amp;b&lt;c&gt;&quot;d&quot;\x01\x7F\xE9\x9D");
  EXPECT_EQ(EscapeHtml(text, {.quotes = false, .control_bytes_as_question_marks = true}),
            "a&amp;b&lt;c&gt;\"d\"??\xE9\x9D");
  std::string out = "x";
  AppendEscapedHtml(out, "<", {});
  EXPECT_EQ(out, "x&lt;");
}

TEST(Text, AnsiCharFollowsWindows1252) {
  const struct {
    char byte;
    char16_t ch;
  } cases[] = {{'A', u'A'},      {'\x7F', 0x7F}, {'\x80', 0x20AC}, {'\x81', 0x81},
               {'\x9F', 0x0178}, {'\xA0', 0xA0}, {'\xFF', 0xFF},   {'\x8D', 0x8D}};
  for (const auto& c : cases) EXPECT_EQ(AnsiChar(c.byte), c.ch) << int(c.byte);
  // Bytes without a character in Windows-1252, such as 0x81 and 0x8D, are mapped to their own
  // value by AnsiChar.
  int undefined = 0;
  for (int b = 0; b < 256; ++b) undefined += IsUndefinedAnsi(static_cast<char>(b));
  EXPECT_EQ(undefined, 5);
}

TEST(TodayKey, Format) {
  // Month and day carry no leading zero, but the year always has two digits.
  EXPECT_EQ(MakeDateKey({2005, 1, 5}), "1/5/05");
  EXPECT_EQ(MakeDateKey({1997, 12, 20}), "12/20/97");
  EXPECT_EQ(MakeDateKey({2000, 3, 1}), "3/1/00");
}

TEST(TodayKey, AddDaysCrossesMonthsAndYears) {
  EXPECT_EQ(AddDays({1997, 3, 1}, -1), (host::Date{1997, 2, 28}));
  EXPECT_EQ(AddDays({1996, 3, 1}, -1), (host::Date{1996, 2, 29}));
  EXPECT_EQ(AddDays({1998, 1, 1}, -1), (host::Date{1997, 12, 31}));
  EXPECT_EQ(AddDays({1997, 3, 20}, 3), (host::Date{1997, 3, 23}));
  // A result out of range comes back as no value, so callers must test it.
  EXPECT_FALSE(AddDays({1997, 3, 20}, 100000000LL).has_value());
}

}  // namespace
}  // namespace nv
