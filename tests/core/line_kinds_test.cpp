#include "core/line_kinds.h"

#include <gtest/gtest.h>

namespace nv {
namespace {

TEST(LineKinds, EveryTextAnywhereInTheLine) {
  const std::string sep(40, '-');
  const struct {
    std::string line;
    unsigned kinds;
  } cases[] = {
      {"10:00 JOHN [1] - DALLAS on 3/20/97", kTodayLine},
      {"3/20/97", kTodayLine},  // the whole line
      {"10:00 on 3/20/9", 0},   // cut short at the end
      {"10:00 on 13/20/97", kTodayLine},
      {"10:05 Run client WCNAV", kClientLine},
      {"10:05 Running door", kDoorLine},  // the same first bytes as "Run client"
      {"Run clientRunning door", kClientLine | kDoorLine},
      {"10:01 Wrote message #1 to ALL", kMessageLine},
      {"10:02 File GAME.ZIP downloaded", kFileLine | kDownloadedLine},
      {"10:03 File PIC.GIF uploaded", kFileLine | kUploadedLine},
      {"10:04 FILE x downloaded Uploaded", kDownloadedLine},  // with case
      {"10:07 JOHN failed password check", kFailedLoginLine},
      {"10:45 Signed off", kSignOffLine},
      {"10:45 Signe", 0},
      {sep, kSeparatorLine},
      {sep.substr(1), 0},
      {'x' + sep.substr(1) + 'x' + sep.substr(1), 0},  // two runs of 39 are no separator
      {'x' + sep.substr(1) + 'x' + sep, kSeparatorLine},
      {"---" + sep + "-- 3/20/97 Signed", kSeparatorLine | kTodayLine | kSignOffLine},
      {"", 0},
      {"F", 0},
  };
  const LineKinds kinds("3/20/97");
  for (const auto& c : cases) EXPECT_EQ(kinds.Of(c.line), c.kinds) << c.line;
  // A key whose first "/" is not its second byte.
  const LineKinds december("12/20/26");
  EXPECT_EQ(december.Of("12:20 JOHN [1] - X on 12/20/26"), kTodayLine);
  EXPECT_EQ(december.Of("2/20/26 12/20/2"), 0u);
  EXPECT_EQ(december.Of("12/20/26"), kTodayLine);
  // Keys a test may set: an empty key is in every line, one of a byte where that byte is.
  EXPECT_EQ(LineKinds("").Of("abc"), kTodayLine);
  EXPECT_EQ(LineKinds("7").Of("10:07"), kTodayLine);
  EXPECT_EQ(LineKinds("7").Of("10:08"), 0u);
}

// The whole-key rule: a key with a digit beside it is part of another date, not this day's.
TEST(LineKinds, WholeKeyWantsNoDigitBesideIt) {
  const struct {
    const char* line;
    bool today;
  } cases[] = {
      {"10:00 A [1] - B on 2/18/26", true},
      {"10:00 A [1] - B on 12/18/26", false},
      {"on 2/18/261", false},
      {"2/18/26", true},
      {"12/18/26 and 2/18/26.", true},
      {"x2/18/26x", true},
  };
  const LineKinds whole("2/18/26", true), substring("2/18/26");
  for (const auto& c : cases) {
    EXPECT_EQ(whole.Of(c.line) & kTodayLine, c.today ? kTodayLine : 0u) << c.line;
    EXPECT_EQ(substring.Of(c.line) & kTodayLine, kTodayLine) << c.line;
  }
}

// Lines made of the texts and their pieces at every place of the sixteen-byte steps, against a
// plain search for each text.
TEST(LineKinds, FindsWhatAPlainSearchFinds) {
  const std::string sep(40, '-');
  const struct {
    std::string text;
    unsigned kind;
  } texts[] = {{sep, kSeparatorLine},       {"12/20/26", kTodayLine},
               {"Run client", kClientLine}, {"Wrote message", kMessageLine},
               {"File", kFileLine},         {"downloaded", kDownloadedLine},
               {"uploaded", kUploadedLine}, {"Running door", kDoorLine},
               {"Signed", kSignOffLine},    {"failed password check", kFailedLoginLine}};
  const std::string pieces[] = {"Ru", "2/", "0/", "Fi", "--", "Si", "fa", "x", " ", "do"};
  const LineKinds kinds("12/20/26");
  uint32_t seed = 11;
  const auto next = [&](size_t n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<size_t>(seed >> 16) % n;
  };
  for (int round = 0; round < 3000; ++round) {
    std::string line(next(40), 'y');
    for (size_t parts = next(6); parts > 0; --parts) {
      line += next(3) == 0 ? texts[next(std::size(texts))].text : pieces[next(std::size(pieces))];
    }
    if (next(2) == 0 && !line.empty()) line.pop_back();
    unsigned expected = 0;
    for (const auto& t : texts) {
      if (line.find(t.text) != std::string::npos) expected |= t.kind;
    }
    EXPECT_EQ(kinds.Of(line), expected) << line;
  }
}

}  // namespace
}  // namespace nv
