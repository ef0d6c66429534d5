// What a start and every reader make of what lies under a journal's name: a journal to finish,
// one damaged after it was made (kept, its log never read), one of the first format, a draft a
// killed run left, or a file that is no journal at all.
#include "maintenance/rewrite_journal.h"

#include <gtest/gtest.h>

#include "core/journal_hold.h"
#include "core/startup.h"
#include "core/work_files.h"
#include "maintenance/finish_rewrites.h"
#include "maintenance/live_rewrite.h"
#include "support/fault_seam.h"
#include "support/other_process_lock.h"
#include "support/program_test.h"
#include "support/start_up_steps.h"

namespace nv {
namespace {

using nvtest::FileExists;
using nvtest::ReadFile;
using nvtest::WriteFile;

struct RewriteJournalTest : nvtest::ProgramTest {
  std::string log = dir.File("ACTIVITY.1");
  std::string journal = dir.File(kEditJournalName);

  JournalHold Hold(const std::string& path) {
    host::File file;
    EXPECT_EQ(host::Open(path, host::OpenMode::Read, file), host::IoError::None) << path;
    return FindJournalHold(dir.path, path, file);
  }

  // A save of `replacement` that failed after the log was touched: its journal is left.
  void LeaveJournal(const std::string& old_content, const std::string& replacement) {
    WriteFile(log, old_content);
    const LiveRewriteResult result = [&] {
      const nvtest::ScopedFaultSeam cut_fails([](host::FileCall call) {
        return call == host::FileCall::SetSize ? host::IoError::Other : host::IoError::None;
      });
      return RewriteLive({log, journal, true, old_content, replacement});
    }();
    ASSERT_EQ(result, LiveRewriteResult::Unfinished);
  }

  void Damage(const std::string& path, size_t at) {
    std::string bytes = ReadFile(path);
    bytes[at] ^= 0x55;
    WriteFile(path, bytes);
  }
};

TEST_F(RewriteJournalTest, AJournalDamagedAfterItWasMadeIsKeptAndItsLogNeverRead) {
  const std::string old_content = "10:00 a\r\n10:01 b\r\n";
  const std::string replacement = std::string(3 << 20, 'n') + "\r\n";  // three prefix records
  const size_t second_record = kMaxOpening;                            // well inside the new bytes
  const struct {
    const char* what;
    size_t damage_at;  // 0: none
    bool kept;
  } cases[] = {
      {"whole", 0, false},
      {"a record of the new bytes", (1 << 20) + second_record, true},
      {"the opening record", 50, true},
  };
  for (const auto& c : cases) {
    LeaveJournal(old_content, replacement);
    const std::string half_written = ReadFile(log);
    if (c.damage_at) Damage(journal, c.damage_at);
    EXPECT_EQ(Hold(log).state, JournalState::Left) << c.what;
    EXPECT_EQ(Hold(log).journal, host::JoinPath(dir.path, kEditJournalName)) << c.what;
    FinishRewrites(dir.path);
    EXPECT_EQ(FileExists(journal), c.kept) << c.what;
    if (c.kept) {
      EXPECT_TRUE(ReadFile(log) == half_written) << c.what;
      EXPECT_EQ(Hold(log).state, JournalState::Left) << c.what;
      std::remove(journal.c_str());  // the SysOp accepts the log as it stands
    } else {
      EXPECT_TRUE(ReadFile(log) == replacement) << c.what;
    }
    EXPECT_EQ(Hold(log).state, JournalState::None) << c.what;
  }
}

// A journal whose opening record cannot be read concerns every log its kind could rewrite.
TEST_F(RewriteJournalTest, AJournalThatCannotSayWhichLogHoldsEveryLogOfItsKind) {
  WriteFile(log, "10:00 a\r\n");
  WriteFile(dir.File("ACTIVITY.2"), "10:00 b\r\n");
  WriteFile(dir.File("WILDCAT.LOG"), "10:00 c\r\n");
  WriteFile(dir.File("NVTALLY.ACT"), "ACTIVITY.1\r\n");
  // the marker, then nothing a record could be made of
  const std::string damaged =
      std::string("\xFF\xFF\xFF\x7F\0\0\0\0", 8) + std::string(kJournalMarker);
  const struct {
    const char* journal;
    JournalState activity1, activity2, server;
  } cases[] = {
      {kActivityCopyName, JournalState::Left, JournalState::None, JournalState::None},
      {kServerCopyName, JournalState::None, JournalState::None, JournalState::Left},
      {kEditJournalName, JournalState::Left, JournalState::Left, JournalState::Left},
  };
  for (const auto& c : cases) {
    const std::string path = dir.File(c.journal);
    WriteFile(path, damaged);
    EXPECT_EQ(Hold(log).state, c.activity1) << c.journal;
    EXPECT_EQ(Hold(dir.File("ACTIVITY.2")).state, c.activity2) << c.journal;
    EXPECT_EQ(Hold(dir.File("WILDCAT.LOG")).state, c.server) << c.journal;
    {
      nvtest::OtherProcessLock running(path);
      ASSERT_TRUE(running.locked);
      EXPECT_EQ(Hold(dir.File("WILDCAT.LOG")).state,
                c.server == JournalState::Left ? JournalState::Running : JournalState::None)
          << c.journal;
    }
    EXPECT_TRUE(FinishRewrites(dir.path).empty());
    EXPECT_EQ(ReadFile(path), damaged) << c.journal;
    std::remove(path.c_str());
  }
  EXPECT_EQ(Hold(log).state, JournalState::None);
}

// A journal an earlier version left: finished when it can be read, kept when it cannot.
TEST_F(RewriteJournalTest, AJournalOfTheFirstFormatIsFinishedOrKept) {
  for (const bool damaged : {false, true}) {
    WriteFile(log, "10:00 old\r\n10:01 appended\r\n");
    host::File file;
    ASSERT_EQ(host::Open(log, host::OpenMode::Read, file), host::IoError::None);
    std::string identity;
    ASSERT_EQ(host::Identity(file, identity), host::IoError::None);
    std::string payload(kFirstJournalMarker);
    payload += static_cast<char>(RewriteKind::Splice);
    PutBytes(payload, log);
    PutBytes(payload, identity);
    PutNumber(payload, 11, 8);  // the size then: what followed was appended
    PutNumber(payload, 11, 8);
    PutNumber(payload, 0, 8);
    PutBytes(payload, "10:00 new\r\n");
    std::string bytes = Record(payload) + std::string(64 << 10, '\0');
    if (damaged) bytes[40] ^= 1;
    WriteFile(journal, bytes);
    EXPECT_EQ(Hold(log).state, JournalState::Left);
    FinishRewrites(dir.path);
    EXPECT_EQ(FileExists(journal), damaged);
    EXPECT_EQ(ReadFile(log),
              damaged ? "10:00 old\r\n10:01 appended\r\n" : "10:00 new\r\n10:01 appended\r\n");
    std::remove(journal.c_str());
  }
}

// The trimmer of an older version could leave a log's only trimmed copy under a journal's name.
TEST_F(RewriteJournalTest, AFileThatIsNoJournalIsSetAsideAndReportedOnce) {
  StartOn({1997, 3, 20});
  WriteFile(dir.File("NVTALLY.INI"), "BBS\r\nSYSOP\r\nALL\r\n" + dir.path + "\r\n7\r\n\r\n\r\n");
  WriteFile(dir.File("NVTALLY.ACT"), "ACTIVITY.1\r\n");
  WriteFile(log, "10:00 a\r\n");
  WriteFile(dir.File("NVTRIM01.OLD"), "set aside before\r\n");
  WriteFile(dir.File(kActivityCopyName), "3/13/97 kept\r\n");
  WriteFile(dir.File(kServerCopyName), "");             // what every trim leaves
  WriteFile(dir.File(kEditDraftName), "half a draft");  // a save killed while making it
  EXPECT_EQ(Hold(log).state, JournalState::None);

  program.argument_text = "OUTPUT";
  nvtest::TestStartUpSteps steps;
  steps.finish_rewrites = true;
  RunStartUp(program, steps);
  EXPECT_EQ(ReadFile(dir.File("NVTRIM01.OLD")), "set aside before\r\n");
  EXPECT_EQ(ReadFile(dir.File("NVTRIM02.OLD")), "3/13/97 kept\r\n");
  for (const char* gone : {kActivityCopyName, kServerCopyName, kEditDraftName}) {
    EXPECT_FALSE(FileExists(dir.File(gone))) << gone;
  }
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find("ACTIVITY.TMP"), std::string::npos);
  EXPECT_NE(messages.shown[0].text.find("NVTRIM02.OLD"), std::string::npos);
  EXPECT_TRUE(IsWorkFileName("nvtrim02.old"));

  RunStartUp(program, steps);
  EXPECT_EQ(messages.shown.size(), 1u);
}

}  // namespace
}  // namespace nv
