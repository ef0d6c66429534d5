/*
 * Checks the conversion between code page bytes and QString both ways: all 256 bytes, chosen
 * characters, and characters the code page lacks.
 */
#include "widgets/ansi_text.h"

#include <gtest/gtest.h>

#include <QSet>

namespace nv {
namespace {

TEST(AnsiText, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  // The first byte is NUL, so the conversion must go by the string's length, not stop at a
  // terminator.
  const QString text = FromAnsi(all);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(ToAnsi(text), all);
  EXPECT_EQ(QSet<QChar>(text.begin(), text.end()).size(), 256);  // no two bytes alike
}

// Bytes 81, 8D, 8F, 90 and 9D have no character assigned and map to the control of the same
// number.
TEST(AnsiText, CodePageCharacters) {
  const struct {
    unsigned char byte;
    char16_t character;
  } cases[] = {
      {0x41, u'A'},      {0x80, u'\u20AC'}, {0x81, u'\u0081'}, {0x8D, u'\u008D'},
      {0x8F, u'\u008F'}, {0x90, u'\u0090'}, {0x93, u'\u201C'}, {0x9D, u'\u009D'},
      {0x9F, u'\u0178'}, {0xA0, u'\u00A0'}, {0xE9, u'\u00E9'}, {0xFF, u'\u00FF'},
  };
  for (const auto& c : cases) {
    const std::string byte(1, static_cast<char>(c.byte));
    EXPECT_EQ(FromAnsi(byte), QString(QChar(c.character))) << int(c.byte);
    EXPECT_EQ(ToAnsi(QString(QChar(c.character))), byte) << int(c.byte);
  }
}

TEST(AnsiText, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach) {
  // U+1F600 takes two UTF-16 units, yet must give one question mark.
  EXPECT_EQ(ToAnsi(QString::fromUtf16(u"a\u4E2Db\U0001F600c")), "a?b?c");
}

}  // namespace
}  // namespace nv
