// The fast scan against the plain reference scan, on generated log sets: realistic boards and
// hostile ones (damaged bytes, odd line ends, cut and endless lines, tricky names, bot floods).
// The tally files must agree to the byte.
#include <gtest/gtest.h>

#include <string>

#include "../../bench/log_generator.h"
#include "core/program.h"
#include "core/scan.h"
#include "core/scan_reference.h"
#include "core/tally.h"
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
    {"bot flood", {2024, 2, 29}, 3, 2, 10, 400, false, 3},
    {"hostile", {1997, 3, 20}, 4, 3, 15, 0, true, 40},
    {"hostile with bots", {2005, 1, 2}, 3, 2, 12, 150, true, 10},
};

struct Outcome {
  bool exists;
  std::string bytes;
};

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

TEST(ScanCompareTest, FastScanWritesWhatThePlainScanWrites) {
  int boards_with_callers = 0;
  for (const Board& board : kBoards) {
    for (int seed = 1; seed <= board.seeds; ++seed) {
      SCOPED_TRACE(std::string(board.what) + ", seed " + std::to_string(seed));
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

      const std::string key = nvgen::DateKey(board.today);
      const std::string default_from = seed % 2 ? "Somewhere, USA" : "  local  ";
      nvref::ReferenceScan({logs.path, reference.path, key, default_from});

      nvtest::ScriptedMessages messages;
      Program program;
      nvtest::PrepareProgram(program, logs.path, {board.today.year, board.today.month, board.today.day},
                             &messages);
      program.settings.default_from = default_from;
      ASSERT_EQ(program.today_key, key);
      EXPECT_TRUE(ScanActivityLogs(program));
      CloseEveryFile(program);
      EXPECT_TRUE(messages.shown.empty());

      const struct {
        const char* name;
        size_t length;
      } files[] = {{kCallerFileName, kCallerRecordLength}, {kDoorFileName, kDoorRecordLength}};
      for (const auto& file : files) {
        const Outcome fast = Tally(logs.path, file.name);
        const Outcome plain = Tally(reference.path, file.name);
        EXPECT_EQ(fast.exists, plain.exists) << file.name;
        EXPECT_TRUE(fast.bytes == plain.bytes)
            << file.name << ": " << FirstDifference(fast.bytes, plain.bytes, file.length);
      }
      if (!Tally(reference.path, kCallerFileName).bytes.empty()) ++boards_with_callers;
    }
  }
  // The generated days must give the comparison something to compare.
  EXPECT_GT(boards_with_callers, 60);
}

}  // namespace
}  // namespace nv
