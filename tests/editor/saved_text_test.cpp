/*
 * Checks that SavedText, given the loaded bytes and the edited text with LF line ends, gives back
 * bytes that keep the loaded line ends where lines survive. A table pins exact bytes for chosen
 * edits. Generated edits are then checked by turning the result back into screen text with Shown,
 * and byte for byte only when nothing was edited.
 */
#include "editor/saved_text.h"

#include <gtest/gtest.h>

#include <random>

namespace nv {
namespace {

// What the text box shows for the bytes: every line end one LF.
std::string Shown(std::string_view bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Skips the CR of a CR LF pair so that its LF alone stands for both; a lone CR, even as the
    // last byte, becomes LF below: "a\r\nb\r" gives "a\nb\n".
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += bytes[i] == '\r' ? '\n' : bytes[i];
  }
  return text;
}

TEST(SavedText, LineEndsComeBackFromTheLoadedBytes) {
  std::string all(256, '\0');
  // In this order LF is followed by 11 and CR by 14, so both stand as lone line ends.
  for (int b = 0; b < 256; ++b) all[static_cast<size_t>(b)] = static_cast<char>(b);
  const struct {
    const char* what;
    std::string base, shown, saved;
  } cases[] = {
      {"nothing changed", "a\r\nb\nc\rd\r\n", "a\nb\nc\nd\n", "a\r\nb\nc\rd\r\n"},
      {"every byte value", all, Shown(all), all},
      {"a typed character keeps its line's end", "ab\ncd\n", "aX\ncd\n", "aX\ncd\n"},
      {"a break typed inside a line is CR LF; the old end stays after the line", "abc\ndef\n",
       "a\nbc\ndef\n", "a\r\nbc\ndef\n"},
      {"two lines joined keep the end of the second", "ab\ncd\r\nef", "abcd\nef", "abcd\r\nef"},
      {"a line inserted", "a\nb\n", "a\nnew\nb\n", "a\nnew\r\nb\n"},
      {"edits at both ends keep the ends between them", "1\n2\r3\n4\n5\n", "1x\n2\n3\n4\n5x\n",
       "1x\n2\r3\n4\n5x\n"},
      {"lines deleted", "1\n2\r\n3\r4\n", "1\n4\n", "1\n4\n"},
      {"the last line end deleted", "abc\r\n", "abc", "abc"},
      {"a break typed after a last line without one", "abc", "abc\n", "abc\r\n"},
      {"nothing to take the ends from", "", "x\ny", "x\r\ny"},
      {"the text emptied", "a\nb\n", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SavedText(c.base, c.shown), c.saved) << c.what;
}

// Whatever the edits, the saved bytes show as exactly the text on screen.
TEST(SavedText, AlwaysShowsAsTheTextOnScreen) {
  std::mt19937 random(12);
  const char* ends[] = {"\r\n", "\n", "\r"};
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> lines;
    std::string base;
    const int count = static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i) {
      // Four letters make equal lines common, and no line is empty, so a CR end never meets the
      // next line's LF and merges with it.
      lines.push_back(std::string(1, static_cast<char>('a' + random() % 4)));
      base += lines.back() + ends[random() % 3];
    }
    // Random lines changed, dropped and added, or (rarely) more changes than are compared.
    const int changes = round % 50 == 0 ? 3000 : static_cast<int>(random() % 6);
    for (int i = 0; i < changes; ++i) {
      // An empty list takes place 0, which avoids a remainder by zero and is still valid for the
      // insert.
      const size_t at = lines.empty() ? 0 : random() % lines.size();
      switch (random() % 3) {
        case 0:
          if (!lines.empty()) lines[at] += 'z';
          break;
        case 1:
          if (!lines.empty()) lines.erase(lines.begin() + static_cast<long>(at));
          break;
        default:
          lines.insert(lines.begin() + static_cast<long>(at), "new");
      }
    }
    std::string shown;
    for (const std::string& line : lines) shown += line + "\n";
    EXPECT_EQ(Shown(SavedText(base, shown)), shown) << base;
    // Shown turns every line end into LF, so only this comparison notices a changed one.
    if (changes == 0) {
      EXPECT_EQ(SavedText(base, shown), base);
    }
  }
}

}  // namespace
}  // namespace nv
