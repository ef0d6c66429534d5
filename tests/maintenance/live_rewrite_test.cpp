#include "maintenance/live_rewrite.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "core/work_files.h"
#include "maintenance/finish_rewrites.h"
#include "platform/host.h"
#include "support/fault_seam.h"
#include "support/other_process_lock.h"
#include "support/temp_dir.h"

namespace nv {
namespace {

using nvtest::FileExists;
using nvtest::ReadFile;
using nvtest::WriteFile;

struct LiveRewriteTest : ::testing::Test {
  nvtest::TempDir dir;
  LiveRewrite Save(bool conditional, std::optional<std::string> expected,
                   std::string replacement) const {
    return {dir.File("ACTIVITY.1"), conditional, std::move(expected), std::move(replacement)};
  }
};

TEST_F(LiveRewriteTest, ReplacesWhatWasLoadedAndKeepsWhatCameAfter) {
  const std::string loaded = "10:00 a\r\n10:01 b\r\n";
  const std::string appended = "10:05 appended by the BBS\r\n";
  const std::string longer(3 << 20, 'x');  // grows the file well past its old end
  const struct {
    bool conditional;
    std::string file, replacement, saved;
  } cases[] = {
      {true, loaded + appended, "10:00 A\r\n", "10:00 A\r\n" + appended},
      {true, loaded + appended, loaded + "10:02 c\r\n", loaded + "10:02 c\r\n" + appended},
      {true, loaded + appended, "10:00 a\r\n", "10:00 a\r\n" + appended},
      {true, loaded + appended, longer, longer + appended},
      {true, loaded, "", ""},
      {false, loaded + appended, "10:00 A\r\n", "10:00 A\r\n"},
      {false, loaded, longer, longer},
  };
  for (const auto& c : cases) {
    WriteFile(dir.File("ACTIVITY.1"), c.file);
    EXPECT_EQ(RewriteLive(Save(c.conditional, loaded, c.replacement)), LiveRewriteResult::Saved);
    EXPECT_TRUE(ReadFile(dir.File("ACTIVITY.1")) == c.saved) << c.replacement.size();
    EXPECT_FALSE(FileExists(dir.File(kSaveJournalName)));
  }
}

TEST_F(LiveRewriteTest, WritesNothingWhenItCannot) {
  const std::string other = "10:00 edited elsewhere\r\n10:01 b\r\n";
  WriteFile(dir.File("ACTIVITY.1"), other);
  EXPECT_EQ(RewriteLive(Save(true, "10:00 a\r\n", "new\r\n")), LiveRewriteResult::Changed);
  EXPECT_EQ(RewriteLive(Save(true, other + "more", "new\r\n")), LiveRewriteResult::Changed);
  {
    nvtest::OtherProcessLock lock(dir.File("ACTIVITY.1"));
    ASSERT_TRUE(lock.locked);
    LiveRewrite save = Save(false, "", "new\r\n");
    save.lock_wait = std::chrono::milliseconds(50);
    EXPECT_EQ(RewriteLive(save), LiveRewriteResult::Locked);
  }
  // a save left unfinished is not overwritten by another
  WriteFile(dir.File(kSaveJournalName), "");
  EXPECT_EQ(RewriteLive(Save(false, "", "new\r\n")), LiveRewriteResult::Failed);
  EXPECT_EQ(ReadFile(dir.File("ACTIVITY.1")), other);
  std::remove(dir.File(kSaveJournalName).c_str());
  EXPECT_EQ(RewriteLive(Save(false, "", "new\r\n")), LiveRewriteResult::Saved);
}

// A new file is created by its save, and only when nothing is there yet.
TEST_F(LiveRewriteTest, AFileExpectedAbsentIsCreated) {
  const std::string path = dir.File("ACTIVITY.1");
  EXPECT_EQ(RewriteLive(Save(true, "10:00 a\r\n", "new\r\n")), LiveRewriteResult::Changed);
  EXPECT_FALSE(FileExists(path));
  EXPECT_EQ(RewriteLive(Save(true, std::nullopt, "new\r\n")), LiveRewriteResult::Saved);
  EXPECT_EQ(ReadFile(path), "new\r\n");
  EXPECT_EQ(RewriteLive(Save(true, std::nullopt, "other\r\n")), LiveRewriteResult::Changed);
  EXPECT_EQ(ReadFile(path), "new\r\n");
  std::remove(path.c_str());
  EXPECT_EQ(RewriteLive(Save(false, "", "whole\r\n")), LiveRewriteResult::Saved);
  EXPECT_EQ(ReadFile(path), "whole\r\n");
}

// A save that fails midway leaves its journal; the next start finishes it, unless the journal
// is not a journal, belongs to a file no longer there or that it no longer fits, or is another
// run's still at work.
TEST_F(LiveRewriteTest, TheNextStartFinishesOnlyWhatWasLeftBehind) {
  const std::string path = dir.File("ACTIVITY.1");
  const std::string journal = dir.File(kSaveJournalName);
  const auto fail_midway = [&] {
    WriteFile(path, "10:00 a\r\n10:01 b\r\n");
    {
      // the cut at the end fails: the new text is in place, the old end not cut yet
      const nvtest::ScopedFaultSeam cut_fails([](host::FileCall call) {
        return call == host::FileCall::SetSize ? host::IoError::Other : host::IoError::None;
      });
      EXPECT_EQ(RewriteLive(Save(true, "10:00 a\r\n10:01 b\r\n", "new\r\n")),
                LiveRewriteResult::Unfinished);
    }
    ASSERT_TRUE(FileExists(journal));
  };

  fail_midway();
  {
    nvtest::OtherProcessLock busy(journal);
    ASSERT_TRUE(busy.locked);
    FinishRewrites(dir.path);
    EXPECT_TRUE(FileExists(journal));
  }
  FinishRewrites(dir.path);
  EXPECT_EQ(ReadFile(path), "new\r\n");
  EXPECT_FALSE(FileExists(journal));

  // another file by the same name: the journal no longer fits it, so only the SysOp can say
  fail_midway();
  std::remove(path.c_str());
  WriteFile(path, "another file by the same name\r\n");
  FinishRewrites(dir.path);
  EXPECT_EQ(ReadFile(path), "another file by the same name\r\n");
  EXPECT_TRUE(FileExists(journal));
  std::remove(journal.c_str());

  // the file gone: the journal is nobody's
  fail_midway();
  std::remove(path.c_str());
  FinishRewrites(dir.path);
  EXPECT_FALSE(FileExists(journal));
  WriteFile(path, "another file by the same name\r\n");

  // a file under the trim's journal name that is no journal (a trimmed copy of a log): set aside,
  // never applied
  WriteFile(dir.File("ACTIVITY.TMP"), "3/13/97 kept\r\n");
  FinishRewrites(dir.path);
  EXPECT_FALSE(FileExists(dir.File("ACTIVITY.TMP")));
  EXPECT_EQ(ReadFile(dir.File("NVTRIM01.OLD")), "3/13/97 kept\r\n");
  EXPECT_EQ(ReadFile(path), "another file by the same name\r\n");
}

}  // namespace
}  // namespace nv
