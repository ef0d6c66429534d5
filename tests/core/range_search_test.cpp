// One log searched, and parsed, in ranges must give what one reading from its start gives,
// wherever the line sought stands against the ranges' edges.
#include "core/range_search.h"

#include <gtest/gtest.h>

#include "core/line_reader.h"
#include "core/program.h"
#include "core/scan.h"
#include "core/scan_reference.h"
#include "core/session_parser.h"
#include "core/work_files.h"
#include "log_generator.h"
#include "support/temp_dir.h"

namespace nv {
namespace {

const std::string kCrlf = "\r\n";
const std::string kSep(40, '-');
const std::string kKey = "3/20/97";

// The plain search: line by line from the start.
LineFound PlainSearch(const std::string& log) {
  LineFound found;
  for (size_t at = 0; at < log.size();) {
    const size_t lf = log.find('\n', at);
    const size_t next = lf == std::string::npos ? log.size() : lf + 1;
    const std::string_view line(log.data() + at, next - at);
    if (!found.reached_first && line.find(kSep) != std::string_view::npos)
      found.reached_first = true;
    if (found.reached_first && line.find(kKey) != std::string_view::npos) {
      found.found = true;
      found.start = at;
      return found;
    }
    at = next;
  }
  return found;
}

std::string Lines(const std::string& line, size_t bytes) {
  std::string out;
  while (out.size() + line.size() + 2 <= bytes) out += line + kCrlf;
  return out + std::string(bytes - out.size(), ' ');
}

// Today's first header (or a separator that decides where it may be) placed about the middle of
// the log, shifted byte by byte over the edge of two ranges, so that with two ranges it stands
// at a range's first byte, split over two ranges, or wholly in one; and at the other places
// where a search in ranges could go wrong.
TEST(RangeSearchTest, FindsTheLineThatOneSearchFromTheStartFinds) {
  const std::string header = "10:00 ANN [1] - DALLAS on " + kKey;
  const std::string old = "09:00 OLD [1] - X on 3/12/97";
  const std::string key_first = "10:00 EARLY [1] - X on " + kKey;
  struct Case {
    const char* what;
    std::string before, middle, after;
  };
  const Case cases[] = {
      {"header mid-log", kSep + kCrlf + Lines(old, 3000), header + kCrlf, Lines(old, 3000)},
      {"the last line, no line end", kSep + kCrlf + Lines(old, 3000), "", header},
      {"key only before the first separator", Lines(old, 2000) + key_first + kCrlf, kSep + kCrlf,
       Lines(old, 3000)},
      {"key before the separator, and in a later range", key_first + kCrlf + Lines(old, 3000),
       kSep + kCrlf, Lines(old, 1500) + header + kCrlf + Lines(old, 1500)},
      {"the separator itself today's header", Lines(old, 3000), header + " " + kSep + kCrlf,
       Lines(old, 3000)},
      {"no separator", Lines(header, 3000), header + kCrlf, Lines(header, 3000)},
      {"no line of today", kSep + kCrlf + Lines(old, 3000), kSep + kCrlf, Lines(old, 3000)},
      {"one line without a line end", "", kSep + header, ""},
  };
  nvtest::TempDir dir;
  for (const Case& c : cases) {
    for (int shift = -4; shift <= static_cast<int>(c.middle.size()) + 4; ++shift) {
      // The half of the log, where two ranges meet, `shift` bytes into the middle: blanks added
      // to the last line, or a line of padding before everything.
      std::string log = c.before + c.middle + c.after;
      const long gap =
          static_cast<long>(log.size()) - 2 * (static_cast<long>(c.before.size()) + shift);
      if (gap < 0) log += std::string(static_cast<size_t>(-gap), ' ');
      if (gap >= 2) log = std::string(static_cast<size_t>(gap) - 2, 'x') + kCrlf + log;
      nvtest::WriteFile(dir.File("LOG"), log);
      const LineFound expected = PlainSearch(log);
      host::File file;
      ASSERT_EQ(host::Open(dir.File("LOG"), host::OpenMode::Read, file), host::IoError::None);
      for (unsigned ranges = 1; ranges <= 8; ++ranges) {
        SCOPED_TRACE(std::string(c.what) + ", shift " + std::to_string(shift) + ", " +
                     std::to_string(ranges) + " ranges");
        const LineFound got = FindLineInRanges(file, log.size(), kSep, kKey, ranges, nullptr);
        EXPECT_EQ(got.reached_first, expected.reached_first);
        EXPECT_EQ(got.found, expected.found);
        if (expected.found) {
          EXPECT_EQ(got.start, expected.start);
        }
        EXPECT_EQ(got.error, host::IoError::None);
      }
    }
  }
}

// A day large enough to be parsed in parts on several threads, of a board that sees damaged
// lines, failed logins and sessions cut anywhere, against the plain scan.
TEST(RangeSearchTest, ALogParsedInPartsWritesWhatThePlainScanWrites) {
  nvtest::TempDir logs;
  nvtest::TempDir reference;
  nvgen::LogOptions options;
  options.today = {1997, 3, 20};
  options.nodes = 1;
  options.days = 3;
  options.sessions_per_day = 5000;
  options.callers = 300;
  options.activities = 220;
  options.hostile = true;
  options.seed = 7;
  ASSERT_TRUE(nvgen::WriteLogSet(options, logs.path));
  ASSERT_GT(nvtest::ReadFile(logs.File("ACTIVITY.1")).size(), 3 * kLeastRange);
  nvref::ReferenceScan({logs.path, reference.path, kKey, "HOME"});
  const std::string callers = nvtest::ReadFile(reference.File(kCallerFileName));
  const std::string doors = nvtest::ReadFile(reference.File(kDoorFileName));
  ASSERT_GT(callers.size(), 100 * kCallerRecordLength);
  for (const unsigned threads : {1u, 2u, 8u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    nvtest::ScriptedMessages messages;
    Program program;
    nvtest::PrepareProgram(program, logs.path, {1997, 3, 20}, &messages);
    program.settings.default_from = "HOME";
    program.log_threads = threads;
    EXPECT_TRUE(ScanActivityLogs(program));
    CloseEveryFile(program);
    EXPECT_TRUE(nvtest::ReadFile(logs.File(kCallerFileName)) == callers);
    EXPECT_TRUE(nvtest::ReadFile(logs.File(kDoorFileName)) == doors);
  }
}

}  // namespace
}  // namespace nv
