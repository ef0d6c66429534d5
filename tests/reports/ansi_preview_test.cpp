#include "reports/ansi_preview.h"

#include <gtest/gtest.h>

namespace nv {
namespace {

TEST(AnsiPreview, CodesBecomeColoursAndBytesBecomeCodePage437) {
  const struct {
    std::string bulletin, shown;
  } cases[] = {
      {"@CLS@", "\x1b[2J\x1b[H"},
      {"@PAUSE@", "[pause]"},
      // Background first, foreground second; bright colours from 8 up.
      {"@4F@X", "\x1b[97;41mX"},
      {"@07@7", "\x1b[37;40m7"},
      {"@04@@9e@@1e@", "\x1b[31;40m\x1b[93;104m\x1b[93;44m"},
      // Not a display code: shown as written.
      {"a@b.c @4@ @GG@ @", "a@b.c @4@ @GG@ @"},
      // The box bytes and other code page 437 characters.
      {"\xDA\xC4\xBF\xB3\xC0\xD9", "┌─┐│└┘"},
      {"\x81\xE1\xFF", "üß\u00A0"},
      // Line ends pass; no control byte reaches the terminal.
      {"a\r\nb\nc", "a\nb\nc"},
      {"\x1b[2J\r\x07\x7F\t", "←[2J♪•⌂○"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AnsiPreview(c.bulletin), c.shown + "\x1b[0m") << c.bulletin;
  }
}

}  // namespace
}  // namespace nv
