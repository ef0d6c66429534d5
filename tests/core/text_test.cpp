#include <gtest/gtest.h>

#include "core/tally.h"
#include "core/text.h"
#include "core/today_key.h"

namespace nv {
namespace {

TEST(Text, UpperFollowsTheAnsiCodePage) {
  EXPECT_EQ(Upper("abc xyz 09"), "ABC XYZ 09");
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
      {"12", 12}, {" 7", 7}, {"1 2", 12}, {"-3", -3}, {"+4", 4}, {" - 5", -5}, {"2.5", 2},
      {"ALL", 0}, {"", 0},   {"12ab3", 12}, {"3-", 3}, {"--3", 0}, {"0:", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(NumericValue(c.text), c.value) << c.text;
}

TEST(Text, CountsStopAtTheSixteenBitLimit) {
  int16_t n = 32766;
  AddCount(n, 1);
  EXPECT_EQ(n, 32767);
  AddCount(n, 1);
  EXPECT_EQ(n, 32767);
  n = -32768;
  AddCount(n, -1);
  EXPECT_EQ(n, -32768);
}

TEST(TodayKey, Format) {
  EXPECT_EQ(MakeDateKey({2005, 1, 5}), "1/5/05");
  EXPECT_EQ(MakeDateKey({1997, 12, 20}), "12/20/97");
  EXPECT_EQ(MakeDateKey({2000, 3, 1}), "3/1/00");
}

TEST(TodayKey, AddDaysCrossesMonthsAndYears) {
  EXPECT_EQ(AddDays({1997, 3, 1}, -1), (host::Date{1997, 2, 28}));
  EXPECT_EQ(AddDays({1996, 3, 1}, -1), (host::Date{1996, 2, 29}));
  EXPECT_EQ(AddDays({1998, 1, 1}, -1), (host::Date{1997, 12, 31}));
  EXPECT_EQ(AddDays({1997, 3, 20}, 3), (host::Date{1997, 3, 23}));
  EXPECT_FALSE(AddDays({1997, 3, 20}, 100000000LL).has_value());
}

TEST(Tally, RecordCountRoundsHalfToEven) {
  EXPECT_EQ(RecordCount(0, 67), 0);
  EXPECT_EQ(RecordCount(100, 67), 1);
  EXPECT_EQ(RecordCount(39, 26), 2);
  EXPECT_EQ(RecordCount(13, 26), 0);  // a half rounds to the even 0
  EXPECT_EQ(RecordCount(14, 26), 1);
  EXPECT_EQ(RecordCount(67ULL * 32767, 67), 32767);
  EXPECT_FALSE(RecordCount(67ULL * 32768, 67).has_value());
}

TEST(Tally, RecordBytes) {
  CallerRecord r;
  r.caller_name = FixedText("JOHN DOE", 24);
  r.calling_from = FixedText("DALLAS, TX", 24);
  r.first_time = "10:15";
  r.minutes = 300;
  r.calls = -2;
  r.client_flag = 1;
  const std::string bytes = EncodeCaller(r);
  ASSERT_EQ(bytes.size(), 67u);
  EXPECT_EQ(bytes.substr(0, 53), "JOHN DOE                DALLAS, TX              10:15");
  EXPECT_EQ(bytes.substr(53, 4), std::string("\x2C\x01\xFE\xFF", 4));
  EXPECT_EQ(bytes.substr(65, 2), std::string("\x01\x00", 2));
  EXPECT_EQ(EncodeCaller(DecodeCaller(bytes)), bytes);
  // A record cut short by a damaged file reads as zero bytes past its end.
  EXPECT_EQ(DecodeDoor("AB").times_played, 0);
  EXPECT_EQ(DecodeDoor("AB").door_name, std::string("AB") + std::string(22, '\0'));
}

}  // namespace
}  // namespace nv
