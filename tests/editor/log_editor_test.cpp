#include "editor/log_editor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "core/work_files.h"
#include "support/other_process_lock.h"
#include "support/program_test.h"

namespace nv {
namespace {

using nvtest::ReadFile;
using nvtest::WriteFile;

struct LogEditor : nvtest::ProgramTest {
  EditorState state;
  void SetUp() override { StartOn({1997, 3, 20}); }

  // LaunchEditor's part for a chosen name: EditorFile set, the flag cleared, the file loaded.
  LoadOutcome Launch(const std::string& name) {
    state.EditorFile = name;
    return LoadLogFile(state, name, ReadingOf(program));
  }
  SaveOutcome Save(std::string_view text) {
    return SaveLogFile(state, state.EditorFile, text, ReadingOf(program));
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& s : messages.shown) texts.push_back(s.text);
    return texts;
  }
};

TEST_F(LogEditor, LoadSetsTheCaptionAndEnablesClose) {
  const std::string log = dir.File("ACTIVITY.1");
  WriteFile(log, "");  // a file of 0 bytes loads as an empty text all the same
  ASSERT_EQ(Launch(log), LoadOutcome::Loaded);
  EXPECT_EQ(state.caption, "Activity Editor - " + log);
  EXPECT_TRUE(state.close_enabled);
  EXPECT_EQ(*state.loaded, "");

  // The file already shown is not read again, whatever it holds now.
  WriteFile(log, "new\r\n");
  EXPECT_EQ(LoadLogFile(state, log, ReadingOf(program)), LoadOutcome::AlreadyShown);
  EXPECT_EQ(*state.loaded, "");
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(LogEditor, FailedLoadLeavesEverythingAndNeverRetargetsTheSave) {
  const std::string a = dir.File("ACTIVITY.1");
  WriteFile(a, "a\r\n");
  ASSERT_EQ(Launch(a), LoadOutcome::Loaded);
  for (const std::string& bad : {std::string(), dir.File("MISSING"), dir.path}) {
    state.EditorFile = bad;  // File > Open sets it before the load
    EXPECT_EQ(LoadLogFile(state, bad, ReadingOf(program)), LoadOutcome::Failed) << bad;
    EXPECT_EQ(state.caption, "Activity Editor - " + a);
    EXPECT_EQ(state.EditorFile, a) << "a save would write A's text into " << bad;
  }
  ASSERT_EQ(messages.shown.size(), 3u);
  EXPECT_EQ(messages.shown[0].text, "Error Trying To Open File, Please Retry.");
  EXPECT_EQ(messages.shown[0].title, "Activity Log Editor");
  EXPECT_EQ(messages.shown[0].icon, Icon::Exclamation);

  // With no file shown yet, the name stays: typing and Save create that file.
  EditorState fresh;
  fresh.EditorFile = dir.File("NEW.TXT");
  EXPECT_EQ(LoadLogFile(fresh, fresh.EditorFile, ReadingOf(program)), LoadOutcome::Failed);
  EXPECT_EQ(fresh.EditorFile, dir.File("NEW.TXT"));
  EXPECT_EQ(fresh.caption, "Activity Log Editor");
  EXPECT_FALSE(fresh.close_enabled);
}

TEST_F(LogEditor, LoadWaitsForALockHeldForAMomentAndFailsOnOneHeldOn) {
  const std::string log = dir.File("ACTIVITY.1");
  WriteFile(log, "x\r\n");
  auto other = std::make_unique<nvtest::OtherProcessLock>(log);
  ASSERT_TRUE(other->locked);
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    other.reset();
  });
  EXPECT_EQ(Launch(log), LoadOutcome::Loaded);
  release.join();

  EditorState other_state;
  nvtest::OtherProcessLock held(log);
  ASSERT_TRUE(held.locked);
  program.log_waits.lock = std::chrono::milliseconds(300);
  EXPECT_EQ(LoadLogFile(other_state, log, ReadingOf(program)), LoadOutcome::Failed);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Error Trying To Open File, Please Retry."});
}

// A file locked while a rewrite's journal is being written in LogPath (which log it concerns
// cannot be told yet) may be in the middle of that rewrite: not loaded.
TEST_F(LogEditor, LoadOfAFileBeingRewrittenFailsWithItsReason) {
  const std::string log = dir.File("ACTIVITY.1");
  WriteFile(log, "x\r\n");
  WriteFile(dir.File(kActivityDraftName), "");
  program.log_waits = {std::chrono::milliseconds(50), std::chrono::milliseconds(50)};
  nvtest::OtherProcessLock held(log);
  ASSERT_TRUE(held.locked);
  EXPECT_EQ(Launch(log), LoadOutcome::Failed);
  EXPECT_EQ(Texts(), std::vector<std::string>{log + " is being trimmed. Please Retry."});
  EXPECT_FALSE(state.loaded);
}

// A node holding the lock past the wait: nothing is written, and Save can be tried again.
TEST_F(LogEditor, SaveOfALockedFileFailsAndCanBeRetried) {
  const std::string log = dir.File("ACTIVITY.1");
  WriteFile(log, "x\r\n");
  ASSERT_EQ(Launch(log), LoadOutcome::Loaded);
  state.EditorDirty = true;
  program.log_waits.lock = std::chrono::milliseconds(50);
  {
    nvtest::OtherProcessLock held(log);
    ASSERT_TRUE(held.locked);
    EXPECT_EQ(Save("y\n"), SaveOutcome::Failed);
  }
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Save And Overwrite Existing File?",
                                               "Error Trying To Close File, Please Retry."}));
  EXPECT_EQ(messages.shown[1].title, "Activity Log Editor");
  EXPECT_EQ(ReadFile(log), "x\r\n");
  EXPECT_TRUE(state.EditorDirty);
  EXPECT_EQ(Save("y\n"), SaveOutcome::Saved);
  EXPECT_EQ(ReadFile(log), "y\r\n\r\n");
}

// When Save asks and what it writes.
TEST_F(LogEditor, SaveQuestionAndFlag) {
  const std::string log = dir.File("ACTIVITY.1");
  const struct {
    const char* what;
    bool typed;
    std::string text;
    std::vector<Answer> answers;
    SaveOutcome outcome;
    std::vector<std::string> shown;
    std::string file;
  } cases[] = {
      {"nothing typed", false, "abc\n", {}, SaveOutcome::NotAsked, {}, "abc\r\n"},
      {"spaces only", true, "   ", {}, SaveOutcome::NotAsked, {}, "abc\r\n"},
      {"No",
       true,
       "abcd\n",
       {Answer::No},
       SaveOutcome::Declined,
       {"Save And Overwrite Existing File?"},
       "abc\r\n"},
      {"Yes: one CR LF more at the end",
       true,
       "abc\n",
       {Answer::Yes},
       SaveOutcome::Saved,
       {"Save And Overwrite Existing File?", "File Saved As " + log},
       "abc\r\n\r\n"},
  };
  for (const auto& c : cases) {
    WriteFile(log, "abc\r\n");
    state = EditorState{};
    messages.shown.clear();
    messages.answers = c.answers;
    ASSERT_EQ(Launch(log), LoadOutcome::Loaded);
    state.EditorDirty = c.typed;
    EXPECT_EQ(Save(c.text), c.outcome) << c.what;
    EXPECT_EQ(Texts(), c.shown) << c.what;
    EXPECT_EQ(ReadFile(log), c.file) << c.what;
    // The question clears the flag, whatever the answer; no question leaves it.
    EXPECT_EQ(state.EditorDirty, c.typed && c.outcome == SaveOutcome::NotAsked) << c.what;
    state.EditorDirty = false;
    // Whatever the answer, a second Save straight after asks nothing.
    messages.shown.clear();
    EXPECT_EQ(Save(c.text), SaveOutcome::NotAsked) << c.what;
    EXPECT_TRUE(messages.shown.empty()) << c.what;
  }
}

TEST_F(LogEditor, SaveBoxes) {
  const std::string log = dir.File("ACTIVITY.1");
  WriteFile(log, "a\r\n");
  ASSERT_EQ(Launch(log), LoadOutcome::Loaded);
  state.EditorDirty = true;
  ASSERT_EQ(Save("b\n"), SaveOutcome::Saved);
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[0].title, "");
  EXPECT_EQ(messages.shown[0].icon, Icon::Question);
  EXPECT_EQ(messages.shown[0].buttons, Buttons::YesNo);
  EXPECT_EQ(messages.shown[1].title, "");
  EXPECT_EQ(messages.shown[1].icon, Icon::Information);
  EXPECT_EQ(messages.shown[1].buttons, Buttons::Ok);
}

// Lines the BBS appends while the text is on screen are kept after the SysOp's text, also
// across a second save.
TEST_F(LogEditor, LinesAppendedSinceTheLoadAreKept) {
  const std::string log = dir.File("ACTIVITY.1");
  WriteFile(log, "one\r\ntwo\r\n");
  ASSERT_EQ(Launch(log), LoadOutcome::Loaded);
  WriteFile(log, "one\r\ntwo\r\nthree\r\n");
  state.EditorDirty = true;
  ASSERT_EQ(Save("ONE\ntwo\n"), SaveOutcome::Saved);
  EXPECT_EQ(ReadFile(log), "ONE\r\ntwo\r\n\r\nthree\r\n");

  WriteFile(log, ReadFile(log) + "four\r\n");
  state.EditorDirty = true;
  ASSERT_EQ(Save("ONE\n"), SaveOutcome::Saved);
  EXPECT_EQ(ReadFile(log), "ONE\r\n\r\nthree\r\nfour\r\n");
  EXPECT_TRUE(std::find(Texts().begin(), Texts().end(), "File Saved As " + log) != Texts().end());
}

TEST_F(LogEditor, AFileChangedOtherwiseIsOverwrittenOnlyOnYes) {
  const std::string log = dir.File("ACTIVITY.1");
  for (const Answer answer : {Answer::No, Answer::Yes}) {
    WriteFile(log, "old\r\nlines\r\n");
    state = EditorState{};
    messages.shown.clear();
    ASSERT_EQ(Launch(log), LoadOutcome::Loaded);
    WriteFile(log, "lines\r\n");  // trimmed meanwhile
    state.EditorDirty = true;
    messages.answers = {Answer::Yes, answer};
    const SaveOutcome outcome = Save("mine\n");
    ASSERT_EQ(messages.shown.size(), answer == Answer::Yes ? 3u : 2u);
    const auto& question = messages.shown[1];
    EXPECT_EQ(question.text, log +
                                 " has changed since it was loaded.\n\nOverwrite it with the text "
                                 "on screen?");
    EXPECT_EQ(question.buttons, Buttons::YesNoDefaultNo);
    EXPECT_EQ(question.title, "Activity Log Editor");
    if (answer == Answer::No) {
      EXPECT_EQ(outcome, SaveOutcome::Kept);
      EXPECT_EQ(ReadFile(log), "lines\r\n");
      EXPECT_TRUE(state.EditorDirty) << "the typing counts as unsaved again";
    } else {
      EXPECT_EQ(outcome, SaveOutcome::Saved);
      EXPECT_EQ(ReadFile(log), "mine\r\n\r\n");
      EXPECT_FALSE(state.EditorDirty);
    }
  }
}

// Opened on a name that does not exist, the editor creates the file; one that appeared in the
// meantime is not overwritten unasked.
TEST_F(LogEditor, ANewFile) {
  const std::string name = dir.File("NEW.TXT");
  state.EditorFile = name;
  ASSERT_EQ(LoadLogFile(state, name, ReadingOf(program)), LoadOutcome::Failed);
  state.EditorDirty = true;
  messages.shown.clear();
  EXPECT_EQ(Save("hello\n"), SaveOutcome::Saved);
  EXPECT_EQ(ReadFile(name), "hello\r\n\r\n");

  EditorState other;
  other.EditorFile = dir.File("NEW2.TXT");
  WriteFile(other.EditorFile, "someone else's\r\n");
  other.EditorDirty = true;
  messages.answers = {Answer::Yes, Answer::No};
  EXPECT_EQ(SaveLogFile(other, other.EditorFile, "mine\n", ReadingOf(program)), SaveOutcome::Kept);
  EXPECT_EQ(ReadFile(other.EditorFile), "someone else's\r\n");
}

TEST_F(LogEditor, AllByteValuesRoundTrip) {
  std::string all(256, '\0');
  for (int b = 0; b < 256; ++b) all[static_cast<size_t>(b)] = static_cast<char>(b);
  const std::string log = dir.File("ACTIVITY.1");
  WriteFile(log, all);
  ASSERT_EQ(Launch(log), LoadOutcome::Loaded);
  std::string shown = all;  // the 10 and the 13 each end a line in the box
  shown[13] = '\n';
  state.EditorDirty = true;
  ASSERT_EQ(Save(shown), SaveOutcome::Saved);
  EXPECT_EQ(ReadFile(log), all + "\r\n");
}

// After File > Close the box is empty: what the SysOp types then replaces the closed file's
// content, and lines appended to it are still kept.
TEST_F(LogEditor, SaveAfterClose) {
  const std::string log = dir.File("ACTIVITY.1");
  WriteFile(log, "a\nb\n");
  ASSERT_EQ(Launch(log), LoadOutcome::Loaded);
  CloseLogFile(state);
  EXPECT_EQ(state.caption, "Activity Editor - Untitled");
  EXPECT_FALSE(state.close_enabled);
  EXPECT_EQ(state.EditorFile, log);
  WriteFile(log, "a\nb\nc\n");
  state.EditorDirty = true;
  ASSERT_EQ(Save("x\ny"), SaveOutcome::Saved);
  EXPECT_EQ(ReadFile(log), "x\r\ny\r\nc\n");
}

TEST(TypesACharacter, Keys) {
  for (const int c : std::initializer_list<int>{'a', 'Z', '5', '.', ' ', '\r', '\b', '\t', 0xE9})
    EXPECT_TRUE(TypesACharacter(static_cast<uint16_t>(c))) << c;
  for (const int c : {0x7F, 0x1B, 0x01, 0x18, 0x16})  // Delete, Escape, Ctrl+A, X, V
    EXPECT_FALSE(TypesACharacter(static_cast<uint16_t>(c))) << c;
}

}  // namespace
}  // namespace nv
