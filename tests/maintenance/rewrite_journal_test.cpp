// What a start and every reader make of what lies under a journal's name: a journal to finish,
// one damaged after it was made (kept, its log never read), one of an earlier format, a draft a
// killed run left, a file that is no journal at all, and a journal whose directory was moved or
// copied.
#include "maintenance/rewrite_journal.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/journal_hold.h"
#include "core/startup.h"
#include "core/work_files.h"
#include "maintenance/finish_rewrites.h"
#include "maintenance/live_rewrite.h"
#include "maintenance/trim_one_log.h"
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
  std::string journal = dir.File(kSaveJournalName);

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
      return RewriteLive({log, true, old_content, replacement});
    }();
    ASSERT_EQ(result, LiveRewriteResult::Unfinished);
  }

  // A log of `lines` lines, the first 100 of them on the day before the cutoff day 3/13/97.
  static std::string TwoDays(int lines) {
    std::string log;
    for (int i = 0; i < lines; ++i) {
      log +=
          "10:00 CALLER " + std::to_string(i) + (i < 100 ? " on 3/12/97" : " on 3/13/97") + "\r\n";
    }
    return log;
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
    EXPECT_EQ(Hold(log).journal, host::JoinPath(dir.path, kSaveJournalName)) << c.what;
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

// A journal whose opening record cannot be read concerns every log its kind could rewrite. No
// earlier version wrote under the current names, so whatever lies there that is not a whole
// journal is damage too: kept, never set aside or removed.
TEST_F(RewriteJournalTest, AJournalThatCannotSayWhichLogHoldsEveryLogOfItsKind) {
  WriteFile(log, "10:00 a\r\n");
  WriteFile(dir.File("ACTIVITY.2"), "10:00 b\r\n");
  WriteFile(dir.File("WILDCAT.LOG"), "10:00 c\r\n");
  WriteFile(dir.File("NVTALLY.ACT"), "ACTIVITY.1\r\n");
  const std::string marker = std::string(8, '\1') + std::string(kJournalMarker);
  std::string marker_damaged = marker;
  marker_damaged[20] ^= 0x04;
  const std::string damaged[] = {
      // the marker, then nothing a record could be made of
      std::string("\xFF\xFF\xFF\x7F\0\0\0\0", 8) + std::string(kJournalMarker),
      marker_damaged + std::string(100, '\0'),
      marker.substr(0, 34),  // cut within the marker
      "",
  };
  const struct {
    const char* journal;
    JournalState activity1, activity2, server;
  } cases[] = {
      {kActivityJournalName, JournalState::Left, JournalState::None, JournalState::None},
      {kServerJournalName, JournalState::None, JournalState::None, JournalState::Left},
      {kSaveJournalName, JournalState::Left, JournalState::Left, JournalState::Left},
  };
  for (const auto& c : cases) {
    for (const std::string& bytes : damaged) {
      SCOPED_TRACE(std::string(c.journal) + ", " + std::to_string(bytes.size()) + " bytes");
      const std::string path = dir.File(c.journal);
      WriteFile(path, bytes);
      EXPECT_EQ(Hold(log).state, c.activity1);
      EXPECT_EQ(Hold(dir.File("ACTIVITY.2")).state, c.activity2);
      EXPECT_EQ(Hold(dir.File("WILDCAT.LOG")).state, c.server);
      {
        nvtest::OtherProcessLock running(path);
        ASSERT_TRUE(running.locked);
        EXPECT_EQ(Hold(dir.File("WILDCAT.LOG")).state,
                  c.server == JournalState::Left ? JournalState::Running : JournalState::None);
      }
      EXPECT_TRUE(FinishRewrites(dir.path).empty());
      EXPECT_TRUE(FileExists(path));
      EXPECT_EQ(ReadFile(path), bytes);
      EXPECT_FALSE(FileExists(dir.File("NVTRIM01.OLD")));
      std::remove(path.c_str());
    }
  }
  EXPECT_EQ(Hold(log).state, JournalState::None);
}

// A journal an earlier version left under its former name: finished when it can be read, kept
// when it cannot.
TEST_F(RewriteJournalTest, AJournalOfAnEarlierFormatIsFinishedOrKept) {
  const std::string former = dir.File(kEditJournalName);
  for (const int format : {1, 2}) {
    for (const bool damaged : {false, true}) {
      SCOPED_TRACE("format " + std::to_string(format) + (damaged ? ", damaged" : ""));
      WriteFile(log, "10:00 old\r\n10:01 appended\r\n");
      host::File file;
      ASSERT_EQ(host::Open(log, host::OpenMode::Read, file), host::IoError::None);
      std::string identity;
      ASSERT_EQ(host::Identity(file, identity), host::IoError::None);
      std::string payload(format == 1 ? kFirstJournalMarker : kSecondJournalMarker);
      payload += static_cast<char>(RewriteKind::Splice);
      PutBytes(payload, log);  // named as the program named it then
      PutBytes(payload, identity);
      PutNumber(payload, 11, 8);  // the size then: what followed was appended
      PutNumber(payload, 11, 8);
      PutNumber(payload, 0, 8);
      const std::string prefix = "10:00 new\r\n";
      std::string bytes;
      if (format == 1) {
        PutBytes(payload, prefix);
        bytes = Record(payload);
      } else {
        PutNumber(payload, prefix.size(), 8);
        bytes = Record(payload) + Record(prefix);
      }
      bytes += std::string(64 << 10, '\0');
      if (damaged) bytes[40] ^= 1;
      WriteFile(former, bytes);
      EXPECT_EQ(Hold(log).state, JournalState::Left);
      FinishRewrites(dir.path);
      EXPECT_EQ(FileExists(former), damaged);
      EXPECT_EQ(ReadFile(log),
                damaged ? "10:00 old\r\n10:01 appended\r\n" : "10:00 new\r\n10:01 appended\r\n");
      std::remove(former.c_str());
    }
  }
}

// The journal names its log beside it: a log directory moved with a trim left half done (a new
// mount point, another drive letter) finishes the trim there, and touches nothing where it was.
TEST_F(RewriteJournalTest, AMovedLogDirectoryFinishesItsOwnTrim) {
  const std::string old_content = TwoDays(300);
  const std::string trimmed = old_content.substr(old_content.find("10:00 CALLER 100 "));
  WriteFile(log, old_content);
  {
    // killed, as it were, once the kept lines lay over the log's start, before its cut
    const nvtest::ScopedFaultSeam cut_fails([](host::FileCall call) {
      return call == host::FileCall::SetSize ? host::IoError::Other : host::IoError::None;
    });
    ASSERT_NE(TrimOneLog({log, dir.File(kActivityJournalName), "3/13/97"}), host::IoError::None);
  }
  ASSERT_TRUE(FileExists(dir.File(kActivityJournalName)));
  nvtest::AppendAsTheBbs(log, "11:00 appended\r\n");
  const std::string moved = dir.path + "-moved";
  std::filesystem::rename(dir.path, moved);
  FinishRewrites(moved);
  const std::string moved_log = moved + "/ACTIVITY.1";
  EXPECT_EQ(ReadFile(moved_log), trimmed + "11:00 appended\r\n");
  EXPECT_FALSE(FileExists(moved + "/" + kActivityJournalName));
  EXPECT_FALSE(std::filesystem::exists(dir.path));
  std::filesystem::rename(moved, dir.path);
}

// A copy of a log directory with a save left half done (a second instance, a restored backup)
// finishes its own copy, and the original then finishes its own.
TEST_F(RewriteJournalTest, ACopiedLogDirectoryFinishesEachItsOwnSave) {
  std::string old_content;
  for (int i = 0; i < 300; ++i) old_content += "10:00 CALLER " + std::to_string(i) + "\r\n";
  const std::string replacement = "10:00 caller 0\r\n";
  LeaveJournal(old_content, replacement);
  const std::string half_written = ReadFile(log);
  nvtest::AppendAsTheBbs(log, "11:00 appended\r\n");
  const std::string copy = dir.path + "-copy";
  std::filesystem::copy(dir.path, copy, std::filesystem::copy_options::recursive);

  FinishRewrites(copy);
  EXPECT_EQ(ReadFile(copy + "/ACTIVITY.1"), replacement + "11:00 appended\r\n");
  EXPECT_FALSE(FileExists(copy + "/" + kSaveJournalName));
  EXPECT_TRUE(ReadFile(log) == half_written + "11:00 appended\r\n");
  EXPECT_TRUE(FileExists(journal));
  FinishRewrites(dir.path);
  EXPECT_EQ(ReadFile(log), replacement + "11:00 appended\r\n");
  EXPECT_FALSE(FileExists(journal));
  std::filesystem::remove_all(copy);
}

// A trim left half done, whose log then no longer holds what its journal relies on: finished
// elsewhere (a copy of the directory that went on), restored from a backup, or another file
// under its name. Replayed, the journal would double or lose lines: it is kept, the log left as
// it is and held back from every reader.
TEST_F(RewriteJournalTest, AJournalIsNeverReplayedOverALogItNoLongerFits) {
  const std::string old_content = TwoDays(400);
  const std::string trimmed = old_content.substr(old_content.find("10:00 CALLER 100 "));
  const std::string journal_path = dir.File(kActivityJournalName);
  const struct {
    const char* what;
    std::string log_now;
  } cases[] = {
      {"finished elsewhere", trimmed},
      {"restored from a backup", old_content},
      {"another file", "10:00 another file by the same name\r\n"},
  };
  for (const auto& c : cases) {
    WriteFile(log, old_content);
    {
      static long writes_left;
      writes_left = 6;
      const nvtest::ScopedFaultSeam fails([](host::FileCall call) {
        return call == host::FileCall::Write && --writes_left == 0 ? host::IoError::Other
                                                                   : host::IoError::None;
      });
      RewriteOptions small;
      small.chunk = 1024;
      ASSERT_NE(TrimOneLog({log, journal_path, "3/13/97"}, small), host::IoError::None) << c.what;
    }
    ASSERT_TRUE(FileExists(journal_path)) << c.what;
    ASSERT_NE(ReadFile(log), old_content) << c.what;
    WriteFile(log, c.log_now);
    FinishRewrites(dir.path);
    EXPECT_TRUE(ReadFile(log) == c.log_now) << c.what;
    EXPECT_TRUE(FileExists(journal_path)) << c.what;
    EXPECT_EQ(Hold(log).state, JournalState::Left) << c.what;
    std::remove(journal_path.c_str());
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
  WriteFile(dir.File(kSaveDraftName), "half a draft");
  EXPECT_EQ(Hold(log).state, JournalState::None);

  program.argument_text = "OUTPUT";
  nvtest::TestStartUpSteps steps;
  steps.finish_rewrites = true;
  RunStartUp(program, steps);
  EXPECT_EQ(ReadFile(dir.File("NVTRIM01.OLD")), "set aside before\r\n");
  EXPECT_EQ(ReadFile(dir.File("NVTRIM02.OLD")), "3/13/97 kept\r\n");
  for (const char* gone : {kActivityCopyName, kServerCopyName, kEditDraftName, kSaveDraftName}) {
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
