// The activity log editor's logic, below its window: which file it works on, whether the SysOp
// has typed since the last question, the caption, and what loading and saving do to the file.
// The window holds the text and calls these with it; every message goes through Messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/journal_hold.h"
#include "core/logs_to_read.h"
#include "platform/host.h"

namespace nv {

inline constexpr char kEditorTitle[] = "Activity Log Editor";
inline constexpr char kEditorCaptionPrefix[] = "Activity Editor - ";
inline constexpr char kUntitledCaption[] = "Activity Editor - Untitled";

struct EditorState {
  std::string EditorFile;              // the file the editor works on
  bool EditorDirty = false;            // a character was typed since the flag was last cleared
  std::string caption = kEditorTitle;  // also says which file is shown
  bool close_enabled = false;          // File > Close

  // What the editor last read from or wrote to its file, and which file that is. Nothing until
  // a load succeeds. A save compares the file with it, so lines the BBS appended meanwhile are
  // kept; its first `shown_length` bytes are what the text box was filled from.
  std::optional<std::string> loaded;
  std::string loaded_file;
  size_t shown_length = 0;
};

// Whether a key whose character code is `code` types into the text: printable characters,
// Space, Enter, Backspace and Tab do; Delete, Escape and control combinations do not.
bool TypesACharacter(uint16_t code);

// What a read of the editor's file came to.
struct FileRead {
  host::IoError error = host::IoError::None;  // it could not be opened, locked or read
  JournalHold hold;  // it is held back: being rewritten past the wait, or its rewrite was left
  bool Read() const { return error == host::IoError::None && hold.state == JournalState::None; }
};

// Reads the whole file under its whole-file lock, waiting a moment for a lock another process
// holds, and for a rewrite of it while a journal lies in LogPath.
FileRead ReadLogFile(const std::string& name, const LogsToRead& logs, std::string& bytes);

enum class LoadOutcome { AlreadyShown, Loaded, Failed };

// Loads `name` into the editor's state. Loaded: the window shows the first `shown_length` bytes
// of `loaded`. Failed: the message has been shown and the text, the caption and File > Close
// stay; EditorFile goes back to the file whose text is shown, so a later save cannot write one
// file's text into another.
LoadOutcome LoadLogFile(EditorState& state, const std::string& name, const LogsToRead& logs);

// File > Close: the text box is emptied.
void CloseLogFile(EditorState& state);

enum class SaveOutcome {
  NotAsked,  // nothing typed, or the text is blank: nothing was asked or written
  Declined,  // No to the save question: the typing is given up
  Saved,
  Kept,    // the file changed since the load and the SysOp kept it: the typing stays unsaved
  Failed,  // the message has been shown; the typing stays unsaved, so Save can be retried
};

// Offers to save `text` (the text box's text as bytes, each line break one LF) to `name` and
// saves it on Yes: the text and one CR LF in the place of what was loaded, and after them every
// byte the BBS appended since. A file that changed in any other way is overwritten only when the
// SysOp says so. The file's journal lies in LogPath.
SaveOutcome SaveLogFile(EditorState& state, const std::string& name, std::string_view text,
                        const LogsToRead& logs);

// Whether a File item goes on after its save: not when the typing is still unsaved.
inline bool SaveLetsGoOn(SaveOutcome outcome) {
  return outcome != SaveOutcome::Kept && outcome != SaveOutcome::Failed;
}

}  // namespace nv
