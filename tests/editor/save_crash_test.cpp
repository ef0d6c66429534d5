// The editor's save killed at every call that changes a file, the BBS appending after the kill,
// then a start or the editor's next load of the file: the file must be the text saved or the
// text loaded, plus every line appended, and the journal gone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "core/work_files.h"
#include "editor/log_editor.h"
#include "maintenance/finish_rewrites.h"
#include "maintenance/live_rewrite.h"
#include "support/fault_seam.h"
#include "support/program_test.h"

namespace nv {
namespace {

long g_calls_left = 0;
host::IoError KillAtCall(host::FileCall) {
  if (--g_calls_left == 0) raise(SIGKILL);
  return host::IoError::None;
}
// Counts only the writes, as a failing disk shows them.
host::IoError KillAtWrite(host::FileCall call) {
  if (call == host::FileCall::Write && --g_calls_left == 0) raise(SIGKILL);
  return host::IoError::None;
}

using SaveCrash = nvtest::ProgramTest;

// Loads `log` as it is and saves `typed` over it in a child that kills itself at its `call`th
// call that changes a file (never when `call` is 0). True when the child was killed.
bool SaveKilledAt(long call, const std::string& log, const std::string& typed, nv::Program& program,
                  host::FaultSeam seam = KillAtCall) {
  EditorState state;
  state.EditorFile = log;
  if (LoadLogFile(state, log, ReadingOf(program)) != LoadOutcome::Loaded) return false;
  state.EditorDirty = true;
  const pid_t child = fork();
  if (child == 0) {
    g_calls_left = call;
    const nvtest::ScopedFaultSeam faults(seam);
    _exit(SaveLogFile(state, log, typed, ReadingOf(program)) == SaveOutcome::Saved ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status);
}

// The saved file lies outside LogPath, where no start looks: its journal lies beside it, and the
// editor's next load of it finishes the save before it reads.
TEST_F(SaveCrash, AKillAtAnyCallLeavesTheOldTextOrTheNewAndEveryLineAppended) {
  StartOn({1997, 3, 20});
  const std::string elsewhere = dir.File("other");
  std::filesystem::create_directory(elsewhere);
  const std::string log = elsewhere + "/ACTIVITY.1";
  std::string old_content, typed;
  for (int i = 0; i < 400; ++i) {
    old_content += "10:00 CALLER " + std::to_string(i) + "\r\n";
    typed += "10:00 caller " + std::to_string(i) + (i % 3 ? "\n" : " and more\n");
  }
  typed += std::string(6000, 'n') + "\n";  // the text grows the file

  nvtest::WriteFile(log, old_content);
  ASSERT_FALSE(SaveKilledAt(0, log, typed, program));
  const std::string new_content = nvtest::ReadFile(log);
  ASSERT_NE(new_content, old_content);
  int finished = 0, untouched = 0;
  for (long call = 1;; ++call) {
    nvtest::WriteFile(log, old_content);
    const bool killed = SaveKilledAt(call, log, typed, program);
    const std::string appended = "10:30 appended after kill " + std::to_string(call) + "\r\n";
    nvtest::AppendAsTheBbs(log, appended);
    EditorState next;
    ASSERT_EQ(LoadLogFile(next, log, ReadingOf(program)), LoadOutcome::Loaded) << call;
    const std::string got = nvtest::ReadFile(log);
    ASSERT_TRUE(got == new_content + appended || got == old_content + appended)
        << "killed at call " << call << ": " << got.size() << " bytes";
    ASSERT_TRUE(*next.loaded == got) << call;
    ASSERT_FALSE(nvtest::FileExists(elsewhere + "/" + kSaveJournalName)) << call;
    ASSERT_FALSE(nvtest::FileExists(dir.File(kSaveJournalName))) << call;
    finished += got == new_content + appended;
    untouched += got == old_content + appended;
    if (!killed) break;
  }
  EXPECT_GT(finished, 1);
  EXPECT_GT(untouched, 0);
}

// A save whose new text is larger than any one record of its journal: 1 MB typed near the
// start of a 17 MB log, killed at one write after another, the first ones while the journal is
// still being made.
TEST_F(SaveCrash, ALargeSaveKilledAtAnyWriteIsFinishedOrUndone) {
  StartOn({1997, 3, 20});
  const std::string log = dir.File("ACTIVITY.1");
  // The text box holds each line break as one LF.
  std::string old_content, typed;
  for (int i = 0; old_content.size() < (17u << 20); ++i) {
    const std::string line = "10:00 CALLER " + std::to_string(i) + " [3] - TOWN on 3/20/97";
    old_content += line + "\r\n";
    typed += line + "\n";
    if (i == 100) typed += std::string(1 << 20, 'i') + "\n";
  }
  typed.pop_back();
  nvtest::WriteFile(log, old_content);
  ASSERT_FALSE(SaveKilledAt(0, log, typed, program));
  const std::string new_content = nvtest::ReadFile(log);
  ASSERT_GT(new_content.size(), old_content.size() + (1 << 20) - 10);

  int finished = 0, untouched = 0;
  for (const long write : {3, 12, 19, 24, 27, 30, 33, 36, 40}) {
    nvtest::WriteFile(log, old_content);
    const bool killed = SaveKilledAt(write, log, typed, program, KillAtWrite);
    const std::string appended = "10:30 appended after kill " + std::to_string(write) + "\r\n";
    nvtest::AppendAsTheBbs(log, appended);
    FinishRewrites(dir.path);
    const std::string got = nvtest::ReadFile(log);
    // (compared whole: a listing of the differences of 17 MB would not fit)
    ASSERT_TRUE(got == new_content + appended || got == old_content + appended)
        << "killed at write " << write << ": " << got.size() << " bytes";
    ASSERT_FALSE(nvtest::FileExists(dir.File(kSaveJournalName))) << write;
    ASSERT_FALSE(nvtest::FileExists(dir.File(kSaveDraftName))) << write;
    finished += killed && got == new_content + appended;
    untouched += got == old_content + appended;
  }
  EXPECT_GT(finished, 0);
  EXPECT_GT(untouched, 0);
}

host::IoError DiskFull(host::FileCall call) {
  return call == host::FileCall::Write ? host::IoError::DiskFull : host::IoError::None;
}

TEST_F(SaveCrash, ADiskWithoutRoomForTheJournalRefusesTheSaveBeforeTheLogIsTouched) {
  StartOn({1997, 3, 20});
  const std::string log = dir.File("ACTIVITY.1");
  nvtest::WriteFile(log, "10:00 a\r\n");
  EditorState state;
  state.EditorFile = log;
  ASSERT_EQ(LoadLogFile(state, log, ReadingOf(program)), LoadOutcome::Loaded);
  state.EditorDirty = true;
  {
    const nvtest::ScopedFaultSeam disk_full(DiskFull);
    EXPECT_EQ(SaveLogFile(state, log, "10:00 b\n", ReadingOf(program)), SaveOutcome::Failed);
  }
  ASSERT_FALSE(messages.shown.empty());
  EXPECT_NE(messages.shown.back().text.find("Not Enough Disk Space For The Save's Journal"),
            std::string::npos)
      << messages.shown.back().text;
  EXPECT_TRUE(state.EditorDirty);
  EXPECT_EQ(nvtest::ReadFile(log), "10:00 a\r\n");
  EXPECT_FALSE(nvtest::FileExists(dir.File(kSaveJournalName)));
  EXPECT_FALSE(nvtest::FileExists(dir.File(kSaveDraftName)));
}

}  // namespace
}  // namespace nv
