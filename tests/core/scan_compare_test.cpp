// The fast scan against the plain reference scan, on generated log sets: realistic boards and
// hostile ones (damaged bytes, odd line ends, cut and endless lines, tricky names, bot floods).
// The tally files must agree to the byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/failure_text.h"
#include "core/program.h"
#include "core/scan.h"
#include "core/scan_reference.h"
#include "core/tally.h"
#include "core/work_files.h"
#include "log_generator.h"
#include "support/temp_dir.h"

namespace nv {
namespace {

struct Board {
  const char* what;
  nvgen::Day today;
  int nodes, days, sessions, bots;
  bool hostile;
  int seeds;  // runs with seeds 1..seeds
};

const Board kBoards[] = {
    {"quiet board", {1997, 3, 20}, 1, 1, 4, 0, false, 6},
    {"busy board", {2005, 1, 2}, 5, 4, 25, 0, false, 10},
    {"year end", {1999, 12, 31}, 3, 3, 12, 0, false, 6},
    {"bot flood", {2024, 2, 29}, 3, 2, 10, 200, false, 1},
    {"hostile", {1997, 3, 20}, 4, 3, 15, 0, true, 40},
    {"hostile with bots", {2005, 1, 2}, 3, 2, 12, 80, true, 4},
    {"years of hostile logs", {1997, 3, 20}, 2, 300, 15, 0, true, 2},  // past the reader's block
};

struct Outcome {
  bool exists;
  std::string bytes;
};

struct TallyFile {
  const char* name;
  size_t length;
};
const TallyFile kTallyFiles[] = {{kCallerFileName, kCallerRecordLength},
                                 {kDoorFileName, kDoorRecordLength}};

Outcome Tally(const std::string& dir, const char* name) {
  const std::string path = dir + "/" + name;
  return {nvtest::FileExists(path), nvtest::FileExists(path) ? nvtest::ReadFile(path) : ""};
}

// Where the two files first differ, as a record number, for the failure message.
std::string FirstDifference(const std::string& a, const std::string& b, size_t record_length) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return "first difference in record " + std::to_string(i / record_length + 1) + " (byte " +
         std::to_string(i) + "); sizes " + std::to_string(a.size()) + " and " +
         std::to_string(b.size());
}

void ExpectSameTallies(const std::string& fast_dir, const std::string& plain_dir) {
  for (const TallyFile& file : kTallyFiles) {
    const Outcome fast = Tally(fast_dir, file.name);
    const Outcome plain = Tally(plain_dir, file.name);
    EXPECT_EQ(fast.exists, plain.exists) << file.name;
    EXPECT_TRUE(fast.bytes == plain.bytes)
        << file.name << ": " << FirstDifference(fast.bytes, plain.bytes, file.length);
  }
}

// Also where a failure ends the scan: a door tally that cannot be opened stops it at the first
// door line counted, and the caller tally must hold exactly what it held at that line.
TEST(ScanCompareTest, FastScanWritesWhatThePlainScanWrites) {
  int boards_with_callers = 0, boards_ended_early = 0;
  for (const bool door_file_fails : {false, true}) {
    for (const Board& board : kBoards) {
      for (int seed = 1; seed <= board.seeds; ++seed) {
        SCOPED_TRACE(std::string(board.what) + ", seed " + std::to_string(seed) +
                     (door_file_fails ? ", door tally failing" : ""));
        nvtest::TempDir logs;
        nvtest::TempDir reference;
        nvgen::LogOptions options;
        options.today = board.today;
        options.nodes = board.nodes;
        options.days = board.days;
        options.sessions_per_day = board.sessions;
        options.bot_names = board.bots;
        options.hostile = board.hostile;
        options.seed = static_cast<uint64_t>(seed);
        ASSERT_TRUE(nvgen::WriteLogSet(options, logs.path));
        if (door_file_fails) {
          // A directory that is not empty is neither removed nor opened as the door tally.
          std::filesystem::create_directories(logs.File(kDoorFileName) + "/inside");
        }

        const std::string key = nvgen::DateKey(board.today);
        const std::string default_from = seed % 2 ? "Somewhere, USA" : "  local  ";
        nvref::ReferenceScan({logs.path, reference.path, key, default_from, door_file_fails});

        nvtest::ScriptedMessages messages;
        Program program;
        nvtest::PrepareProgram(program, logs.path,
                               {board.today.year, board.today.month, board.today.day}, &messages);
        program.settings.default_from = default_from;
        ASSERT_EQ(program.today_key, key);
        const bool completed = ScanActivityLogs(program);
        CloseEveryFile(program);

        if (!door_file_fails) {
          EXPECT_TRUE(completed);
          EXPECT_TRUE(messages.shown.empty());
          ExpectSameTallies(logs.path, reference.path);
          if (!Tally(reference.path, kCallerFileName).bytes.empty()) ++boards_with_callers;
          continue;
        }
        const Outcome fast = Tally(logs.path, kCallerFileName);
        const Outcome plain = Tally(reference.path, kCallerFileName);
        EXPECT_EQ(fast.exists, plain.exists);
        EXPECT_TRUE(fast.bytes == plain.bytes)
            << FirstDifference(fast.bytes, plain.bytes, kCallerRecordLength);
        if (completed) continue;  // no door was played today
        ++boards_ended_early;
        ASSERT_EQ(messages.shown.size(), 1u);
        // The file in the host's path form, as the message names it.
        EXPECT_NE(messages.shown[0].text.find(QuotedPath(host::JoinPath(logs.path, kDoorFileName))),
                  std::string::npos)
            << messages.shown[0].text;
      }
    }
  }
  // The generated days must give the comparison something to compare.
  EXPECT_GT(boards_with_callers, 50);
  EXPECT_GT(boards_ended_early, 50);
}

// A reader that works in blocks must not lose a line, a match or a line end that a refill
// splits. Each log puts the text that matters across the first 1 MiB boundary, shifted byte by
// byte: a first separator, today's key in a header, the separator that ends a failed login's
// skip, and the CR of a CR LF in a door line whose name runs to the line end.
TEST(ScanCompareTest, TextAcrossTheFirstMebibyteIsNotLost) {
  constexpr size_t kBoundary = size_t{1} << 20;
  const std::string sep(40, '-');
  const std::string crlf = "\r\n";
  const std::string header = "10:00 JOHN DOE [1] - DALLAS on 3/20/97";
  struct Probe {
    std::string before;  // the log up to the filler
    std::string text;    // the text that straddles the boundary, from its first byte
    std::string after;
    size_t at;  // which byte of `text` is the first one past the boundary, at shift 0
  };
  const Probe probes[] = {
      {"", sep + crlf, header + crlf + "10:30 Signed off" + crlf + sep + crlf, 20},
      {sep + crlf, header + crlf,
       "10:01 Wrote message" + crlf + "10:09 Signed off" + crlf + sep + crlf,
       header.find("3/20/97") + 3},
      {sep + crlf + header + crlf + "10:01 JOHN DOE failed password check" + crlf, sep + crlf,
       "11:00 ANN [1] - BOSTON on 3/20/97" + crlf + "11:02 Signed off" + crlf + sep + crlf, 20},
      {sep + crlf + header + crlf, "10:04 Door - LORD  Running door" + crlf, sep + crlf,
       std::string("10:04 Door - LORD  Running door").size() + 1},
  };
  const std::string filler = "09:00 Read 12 messages " + std::string(4000, '.') + crlf;
  for (int shift = -24; shift <= 24; ++shift) {
    SCOPED_TRACE("shift " + std::to_string(shift));
    nvtest::TempDir logs;
    nvtest::TempDir reference;
    std::string list;
    for (size_t i = 0; i < std::size(probes); ++i) {
      const Probe& p = probes[i];
      const size_t start = static_cast<size_t>(static_cast<long>(kBoundary - p.at) + shift);
      std::string log = p.before;
      while (log.size() + filler.size() + 10 < start) log += filler;
      log += std::string(start - log.size() - 2, 'x') + crlf;
      log += p.text + p.after;
      const std::string name = "ACTIVITY." + std::to_string(i + 1);
      nvtest::WriteFile(logs.File(name), log);
      list += name + crlf;
    }
    nvtest::WriteFile(logs.File(kLogListName), list);
    nvref::ReferenceScan({logs.path, reference.path, "3/20/97", "HOME"});
    nvtest::ScriptedMessages messages;
    Program program;
    nvtest::PrepareProgram(program, logs.path, {1997, 3, 20}, &messages);
    program.settings.default_from = "HOME";
    EXPECT_TRUE(ScanActivityLogs(program));
    CloseEveryFile(program);
    ExpectSameTallies(logs.path, reference.path);
    // Each probe gives a caller a call; losing the text would lose the call.
    EXPECT_EQ(Tally(reference.path, kCallerFileName).bytes.size(), 2 * kCallerRecordLength);
  }
}

}  // namespace
}  // namespace nv
