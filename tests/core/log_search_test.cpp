// The logs searched side by side must leave the tally exactly as one reading after the other
// leaves it, wherever today's first header hides, on one thread or on several.
#include "core/log_search.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "core/program.h"
#include "core/scan.h"
#include "core/scan_reference.h"
#include "core/tally.h"
#include "core/work_files.h"
#include "support/other_process_lock.h"
#include "support/temp_dir.h"

namespace nv {
namespace {

using nvtest::ReadFile;
using nvtest::WriteFile;

constexpr size_t kBlock = size_t{1} << 20;  // the reader's block
const std::string kCrlf = "\r\n";
const std::string kSep(40, '-');

// Earlier days' sessions, with a first separator, exactly `bytes` long.
std::string Filler(size_t bytes) {
  const std::string session = kSep + kCrlf + "09:00 OLD CALLER [5] - NOWHERE on 3/12/97" + kCrlf +
                              "09:01 Wrote message" + kCrlf + "09:10 Signed off" + kCrlf;
  std::string log;
  while (log.size() + session.size() + 80 < bytes) log += session;
  return log + std::string(bytes - log.size() - 2, 'x') + kCrlf;
}

std::string Session(const std::string& name) {
  return "10:00 " + name + " [1] - DALLAS on 3/20/97" + kCrlf + "10:05 Wrote message" + kCrlf +
         "10:04 Door - LORD  Running door" + kCrlf + "10:20 Signed off" + kCrlf + kSep + kCrlf;
}

// Where today's first header may stand in a log, each a log of its own.
std::vector<std::string> HiddenHeaders() {
  const std::string header = "10:00 ANN [1] - DALLAS on 3/20/97";
  return {
      // The first byte of a block, and split over two blocks at each part of the key.
      Filler(kBlock) + Session("AT A BLOCK"),
      Filler(kBlock - header.size() + 3) + Session("ANN"),
      Filler(kBlock - header.size() + 8) + Session("ANN"),
      Filler(kBlock - 20) + Session("SPLIT HEADER"),
      // The last line, without a line end.
      Filler(2000) + "10:00 LAST [1] - DALLAS on 3/20/97",
      // Before the first separator only, and before it and after it.
      "10:00 EARLY [1] - DALLAS on 3/20/97" + kCrlf + "10:05 Signed off" + kCrlf,
      "10:00 EARLY [1] - X on 3/20/97" + kCrlf + Filler(3000) + Session("LATER"),
      // No separator at all, or no line after the first.
      "10:00 NONE [1] - DALLAS on 3/20/97" + kCrlf + "10:01 Wrote message" + kCrlf,
      kSep,
      // The first separator line is itself today's header.
      "10:00 ON THE SEPARATOR [1] - X on 3/20/97 " + kSep + kCrlf + "10:09 Signed off" + kCrlf,
      // The key in a line that is no header (five blanks), a failed login, then a session.
      Filler(500) + "     on 3/20/97 Wrote message" + kCrlf + Session("AFTER BLANKS"),
      Filler(500) + Session("BEFORE FAIL") + "10:30 ZED [1] - X on 3/20/97" + kCrlf +
          "10:31 ZED failed password check" + kCrlf + "10:32 Wrote message" + kCrlf + kSep + kCrlf +
          Session("AFTER FAIL"),
      // Earlier days only.
      Filler(5000),
  };
}

TEST(LogSearchTest, TheScanOnAnyNumberOfThreadsWritesWhatThePlainScanWrites) {
  nvtest::TempDir logs;
  nvtest::TempDir reference;
  const std::vector<std::string> contents = HiddenHeaders();
  std::string list;
  for (size_t i = 0; i < contents.size(); ++i) {
    const std::string name = "ACTIVITY." + std::to_string(i + 1);
    WriteFile(logs.File(name), contents[i]);
    list += name + kCrlf;
  }
  // A log listed twice, and under a second name, is counted each time it is listed.
  std::filesystem::create_hard_link(logs.File("ACTIVITY.2"), logs.File("ACTIVITY.LNK"));
  list += "ACTIVITY.2" + kCrlf + "ACTIVITY.LNK" + kCrlf + "ACTIVITY.MISSING" + kCrlf;
  WriteFile(logs.File(kLogListName), list);
  nvref::ReferenceScan({logs.path, reference.path, "3/20/97", "HOME"});
  const std::string callers = ReadFile(reference.File(kCallerFileName));
  const std::string doors = ReadFile(reference.File(kDoorFileName));
  ASSERT_EQ(callers.size(), 9 * kCallerRecordLength);

  for (const unsigned threads : {1u, 2u, 8u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    nvtest::ScriptedMessages messages;
    Program program;
    nvtest::PrepareProgram(program, logs.path, {1997, 3, 20}, &messages);
    program.settings.default_from = "HOME";
    program.log_threads = threads;
    // A node appending to a log holds it for a moment: its lines are read once it has let go.
    auto node = std::make_unique<nvtest::OtherProcessLock>(logs.File("ACTIVITY.4"));
    ASSERT_TRUE(node->locked);
    std::thread let_go([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      node.reset();
    });
    EXPECT_TRUE(ScanActivityLogs(program));
    CloseEveryFile(program);
    let_go.join();
    EXPECT_TRUE(ReadFile(logs.File(kCallerFileName)) == callers);
    EXPECT_TRUE(ReadFile(logs.File(kDoorFileName)) == doors);
    ASSERT_EQ(program.scan.unread.size(), 1u);
    EXPECT_EQ(program.scan.unread[0].path, host::JoinPath(logs.path, "ACTIVITY.MISSING"));
  }
}

// One file under several names is opened and searched once, and stays open until its last name
// is done with; no lock is kept while it is open, so no node waits for its reader.
TEST(LogSearchTest, AFileNamedTwiceIsSearchedOnceAndHeldUntilItsLastName) {
  nvtest::TempDir dir;
  WriteFile(dir.File("A"), Filler(300) + Session("ANN"));
  WriteFile(dir.File("B"), Filler(300));
  std::filesystem::create_hard_link(dir.File("A"), dir.File("A2"));
  LogWaits waits;
  waits.lock = std::chrono::milliseconds(0);
  for (const unsigned threads : {1u, 3u}) {
    LogSearch search(dir.path, {dir.File("A"), dir.File("B"), dir.File("A2"), dir.File("A")}, kSep,
                     "3/20/97", waits, threads);
    SearchedLog& a = search.Take(0);
    EXPECT_EQ(a.opening.lock, host::IoError::None);
    EXPECT_FALSE(a.file.locked);
    EXPECT_TRUE(a.found);
    EXPECT_EQ(a.start, ReadFile(dir.File("A")).find("10:00 ANN"));
    search.Done(0);
    SearchedLog& b = search.Take(1);
    EXPECT_TRUE(b.reached_first);
    EXPECT_FALSE(b.found);
    search.Done(1);
    EXPECT_EQ(&search.Take(2), &a);
    search.Done(2);
    EXPECT_TRUE(a.file.IsOpen());
    EXPECT_EQ(&search.Take(3), &a);
    search.Done(3);
    EXPECT_FALSE(a.file.IsOpen());
  }
}

}  // namespace
}  // namespace nv
