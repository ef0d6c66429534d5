/*
 * Checks the tally files at the level of bytes and records: how many records a file length stands
 * for, how a record is laid out, and how names are found or added. The functions under test share
 * a TallyState, which holds one current caller and one current door with their indexes counted
 * from 1. Changes to the current caller reach the file only when it is written back, and the
 * state's files must be closed when a test is done with them.
 */
#include "core/tally.h"

#include <gtest/gtest.h>

#include "core/work_files.h"
#include "support/temp_dir.h"

namespace nv {
namespace {

// The length is divided by the record length and rounded to the nearest whole number: 100 / 67 is
// 1.49 and gives 1, 39 / 26 is 1.5 and gives the even 2. A count above 32767 gives no value, so
// callers must test the result before using it.
TEST(Tally, RecordCountRoundsHalfToEven) {
  EXPECT_EQ(RecordCount(0, 67), 0);
  EXPECT_EQ(RecordCount(100, 67), 1);
  EXPECT_EQ(RecordCount(39, 26), 2);
  EXPECT_EQ(RecordCount(13, 26), 0);  // a half rounds to the even 0
  EXPECT_EQ(RecordCount(14, 26), 1);
  EXPECT_EQ(RecordCount(67ULL * 32767, 67), 32767);
  EXPECT_FALSE(RecordCount(67ULL * 32768, 67).has_value());
}

// Three texts of 24, 24 and 5 characters fill the first 53 bytes, and seven two-byte numbers, low
// byte first, make up the 67. So 300 is stored as 2C 01 and -2 as FE FF. The expected strings give
// their length because a zero byte would otherwise end them.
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

// Copies each record, since the callback receives only a view of it. A read error fails the
// calling test.
std::vector<std::string> ReadAll(const std::string& dir, const char* name, size_t length) {
  std::vector<std::string> out;
  EXPECT_EQ(ForEachRecord(dir, name, length, [&](std::string_view r) { out.emplace_back(r); }),
            host::IoError::None);
  return out;
}

// A file cut at any length reads as its rounded record count, the cut record zero-filled, and
// a name added after it lands at the record count, never over a whole record before it.
TEST(Tally, DamagedFilesCutAtEveryLength) {
  nvtest::TempDir dir;
  std::string whole;
  for (const char* name : {"ANN", "BOB", "CY"}) {
    CallerRecord r;
    r.caller_name = FixedText(name, 24);
    r.calls = 1;
    whole += EncodeCaller(r);
  }
  // With 100 bytes the count is 1, and the new record goes over the 33 stray bytes behind the
  // first. With 101 bytes it is 2: the second record has 34 bytes of its own and 33 zeros, and the
  // new name becomes the third.
  for (size_t cut = 0; cut <= whole.size(); ++cut) {
    nvtest::WriteFile(dir.File(kCallerFileName), whole.substr(0, cut));
    const auto records = ReadAll(dir.path, kCallerFileName, kCallerRecordLength);
    const int count = *RecordCount(cut, kCallerRecordLength);
    ASSERT_EQ(records.size(), static_cast<size_t>(count)) << cut;
    for (int i = 0; i < count; ++i) {
      std::string expected = whole.substr(static_cast<size_t>(i) * 67, 67);
      // Bytes of record i that the cut left in the file, which may be more than 67. The min keeps
      // the unsigned subtraction from going below zero.
      const size_t have = cut - std::min(cut, static_cast<size_t>(i) * 67);
      if (have < 67)
        std::fill(expected.begin() + static_cast<std::ptrdiff_t>(have), expected.end(), '\0');
      EXPECT_EQ(records[static_cast<size_t>(i)], expected) << cut;
    }
    TallyState tally;
    ASSERT_EQ(FindOrAddCaller(tally, dir.path, "NEW", "X", "10:00"), host::IoError::None);
    EXPECT_EQ(tally.caller_index, count + 1) << cut;
    CloseEveryFile(tally);
    const auto after = ReadAll(dir.path, kCallerFileName, kCallerRecordLength);
    ASSERT_EQ(after.size(), static_cast<size_t>(count + 1));
    EXPECT_EQ(DecodeCaller(after.back()).caller_name, FixedText("NEW", 24));
  }
}

// A caller's name is trimmed and put in capitals before it is stored, and a later look-up returns
// the record with its first place, even when the new place is empty. Doors are compared without
// outer blanks but in their own case.
TEST(Tally, FindOrAddKeepsOneRecordPerName) {
  nvtest::TempDir dir;
  TallyState t;
  ASSERT_EQ(FindOrAddCaller(t, dir.path, " john doe ", " dallas ", "10:00"), host::IoError::None);
  EXPECT_EQ(t.caller_index, 1);
  t.caller.calls = 5;
  WriteCallerBack(t);
  ASSERT_EQ(FindOrAddCaller(t, dir.path, "JOHN DOE", "ELSEWHERE", "11:00"), host::IoError::None);
  EXPECT_EQ(t.caller_index, 1);
  EXPECT_EQ(t.caller.calls, 5);
  EXPECT_EQ(t.caller.calling_from, FixedText("DALLAS", 24));
  t.caller.calls = 9;  // never written back: dropped by the next look-up
  ASSERT_EQ(FindOrAddCaller(t, dir.path, "John Doe", "", ""), host::IoError::None);
  EXPECT_EQ(t.caller.calls, 5);

  ASSERT_EQ(FindOrAddDoor(t, dir.path, "  LORD"), host::IoError::None);
  ASSERT_EQ(FindOrAddDoor(t, dir.path, "LORD  "), host::IoError::None);
  EXPECT_EQ(t.door_index, 1);
  EXPECT_EQ(t.door.door_name, FixedText("  LORD", 24));  // the name seen first, blanks kept
  ASSERT_EQ(FindOrAddDoor(t, dir.path, "lord"), host::IoError::None);
  EXPECT_EQ(t.door_index, 2);
}

// Without the condition both files go, whatever the counts. With it, the caller file goes only if
// tc is not 0 and the door file only if tg is not 0.
TEST(Tally, DeleteTallyFiles) {
  nvtest::TempDir dir;
  const struct {
    bool conditional;
    int tc, tg;
    bool callers_left, doors_left;
  } cases[] = {
      {false, 0, 0, false, false},
      {true, 0, 0, true, true},
      {true, 1, 0, false, true},
      {true, 0, 3, true, false},
  };
  for (const auto& c : cases) {
    nvtest::WriteFile(dir.File(kCallerFileName), "x");
    nvtest::WriteFile(dir.File(kDoorFileName), "y");
    DeleteTallyFiles(dir.path, c.conditional, c.tc, c.tg);
    EXPECT_EQ(nvtest::FileExists(dir.File(kCallerFileName)), c.callers_left);
    EXPECT_EQ(nvtest::FileExists(dir.File(kDoorFileName)), c.doors_left);
  }
  std::remove(dir.File(kDoorFileName).c_str());
  DeleteTallyFiles(dir.path, false, 0, 0);  // a missing file is passed over
  EXPECT_FALSE(nvtest::FileExists(dir.File(kCallerFileName)));
}

}  // namespace
}  // namespace nv
