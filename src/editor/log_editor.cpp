#include "editor/log_editor.h"

#include "core/log_access.h"
#include "core/text.h"
#include "editor/saved_text.h"
#include "maintenance/finish_rewrites.h"
#include "maintenance/live_rewrite.h"

namespace nv {

namespace {

constexpr char kOpenFailed[] = "Error Trying To Open File, Please Retry.";
constexpr char kSaveQuestion[] = "Save And Overwrite Existing File?";
constexpr char kSavedAs[] = "File Saved As ";
constexpr char kSaveFailed[] = "Error Trying To Close File, Please Retry.";
constexpr char kNoRoom[] =
    "Not Enough Disk Space For The Save's Journal Beside The File, So Nothing Was "
    "Written. Please Free Some Space And Retry.";

// The text box's text is the SysOp's typing, never to be lost on a failure: it counts as
// unsaved again, so Save offers it once more.
SaveOutcome Unsaved(EditorState& state, SaveOutcome outcome) {
  state.EditorDirty = true;
  return outcome;
}

SaveOutcome SaveFailed(EditorState& state, Messages& messages) {
  messages.Show(kSaveFailed, kEditorTitle, Icon::Exclamation, Buttons::Ok);
  return Unsaved(state, SaveOutcome::Failed);
}

// A file another run is rewriting, or whose rewrite was left, is neither shown nor written.
void ShowHeldBack(const std::string& name, const JournalHold& hold, Messages& messages) {
  std::string text = name + " " + HoldReason(hold) + ".";
  if (hold.state == JournalState::Running) text += " Please Retry.";
  messages.Show(text, kEditorTitle, Icon::Exclamation, Buttons::Ok);
}

// The file is not what the editor last saw: the SysOp decides, default No, and nothing holds
// the lock while the question is open.
bool OverwriteChanged(const std::string& name, bool was_loaded, Messages& messages) {
  const std::string what =
      was_loaded ? " has changed since it was loaded." : " exists, but the editor did not load it.";
  return messages.Show(name + what + "\n\nOverwrite it with the text on screen?", kEditorTitle,
                       Icon::Question, Buttons::YesNoDefaultNo) == Answer::Yes;
}

}  // namespace

bool TypesACharacter(uint16_t code) {
  return (code >= 0x20 && code != 0x7F) || code == '\r' || code == '\n' || code == '\b' ||
         code == '\t';
}

FileRead ReadLogFile(const std::string& name, const LogsToRead& logs, std::string& bytes) {
  host::File file;
  const LogOpening opening = OpenLogToRead(logs.log_path, name, file, logs.waits);
  FileRead read{opening.error, opening.hold};
  if (!opening.Readable()) return read;
  read.error = opening.lock;
  uint64_t size = 0;
  if (read.error == host::IoError::None) read.error = host::Size(file, size);
  if (read.error != host::IoError::None) return read;
  bytes.resize(static_cast<size_t>(size));
  size_t got = 0;
  read.error = host::ReadAt(file, 0, bytes.data(), bytes.size(), got);
  bytes.resize(got);
  return read;  // the lock goes with the file
}

LoadOutcome LoadLogFile(EditorState& state, const std::string& name, const LogsToRead& logs) {
  if (state.caption == kEditorCaptionPrefix + name) return LoadOutcome::AlreadyShown;
  // A start finishes what is left in LogPath; a save left beside a file elsewhere, here.
  FinishSaveOf(name);
  std::string bytes;
  if (const FileRead read = ReadLogFile(name, logs, bytes); !read.Read()) {
    if (read.hold.state != JournalState::None) {
      ShowHeldBack(name, read.hold, *logs.messages);
    } else {
      logs.messages->Show(kOpenFailed, kEditorTitle, Icon::Exclamation, Buttons::Ok);
    }
    if (state.loaded) state.EditorFile = state.loaded_file;
    return LoadOutcome::Failed;
  }
  state.shown_length = bytes.size();
  state.loaded = std::move(bytes);
  state.loaded_file = name;
  state.close_enabled = true;
  state.caption = kEditorCaptionPrefix + name;
  return LoadOutcome::Loaded;
}

void CloseLogFile(EditorState& state) {
  state.shown_length = 0;
  state.caption = kUntitledCaption;
  state.close_enabled = false;
}

SaveOutcome SaveLogFile(EditorState& state, const std::string& name, std::string_view text,
                        const LogsToRead& logs) {
  Messages& messages = *logs.messages;
  if (Trim(text).empty() || !state.EditorDirty) return SaveOutcome::NotAsked;
  state.EditorDirty = false;
  if (messages.Show(kSaveQuestion, "", Icon::Question, Buttons::YesNo) != Answer::Yes)
    return SaveOutcome::Declined;

  const std::string_view base =
      state.loaded ? std::string_view(*state.loaded).substr(0, state.shown_length) : "";
  LiveRewrite save;
  save.path = name;
  // What the file should still begin with; nothing: the file should not exist yet.
  save.expected = state.loaded && state.loaded_file == name ? state.loaded : std::nullopt;
  save.replacement = SavedText(base, text) + "\r\n";
  save.lock_wait = logs.waits.lock;
  for (;;) {
    const LiveRewriteResult written = RewriteLive(save);
    if (written == LiveRewriteResult::Saved) break;
    if (written == LiveRewriteResult::NoRoom) {
      messages.Show(kNoRoom, kEditorTitle, Icon::Exclamation, Buttons::Ok);
      return Unsaved(state, SaveOutcome::Failed);
    }
    if (written != LiveRewriteResult::Changed) return SaveFailed(state, messages);
    // Asked about what the file holds now: on Yes that is replaced, and whatever the BBS
    // appends while the question is open is kept after the text.
    std::string now;
    const FileRead read = ReadLogFile(name, logs, now);
    if (read.hold.state != JournalState::None) {
      ShowHeldBack(name, read.hold, messages);
      return Unsaved(state, SaveOutcome::Failed);
    }
    const host::IoError err = read.error;
    if (err != host::IoError::None && err != host::IoError::FileNotFound)
      return SaveFailed(state, messages);
    if (!OverwriteChanged(name, save.expected.has_value(), messages))
      return Unsaved(state, SaveOutcome::Kept);
    save.expected =
        err == host::IoError::None ? std::optional<std::string>(std::move(now)) : std::nullopt;
  }
  state.shown_length = save.replacement.size() - 2;
  state.loaded = std::move(save.replacement);
  state.loaded_file = name;
  messages.Show(kSavedAs + name, "", Icon::Information, Buttons::Ok);
  return SaveOutcome::Saved;
}

}  // namespace nv
