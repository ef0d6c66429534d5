// The caller details viewer: every stretch of today's activity-log lines that concerns one
// caller, from a line that names the caller and today's date up to the next sign-off line, each
// headed by the name of its log.
#pragma once

#include <string>
#include <string_view>

namespace nv {

struct LogsToRead;
struct TallyState;
struct Viewer;

// A double click on a line of the main window's list, or a key that types a character there.
// Both do the same work under captions of their own.
enum class DetailsTrigger { DoubleClick, KeyPress };

// The caller name that a line of the main window's list stands for: columns 7 to 31 without the
// blanks around them. Empty for a door line ("%"), the no-callers line (today's key), a line
// without a name there, and no selection: the request then does nothing.
std::string CallerNameOf(std::string_view selected_line, std::string_view today_key);

// The request on the selected line (empty when none is selected). The logs are read without a
// lock, as the nodes go on writing them; a log being rewritten is waited for, as every reader of
// a log does, and one still held back then is left out with a message. A block that runs to the
// end of its log without a sign-off is reported, and then the viewer is emptied and not shown.
// Every open file is closed when the viewer is emptied.
void OpenCallerDetails(const LogsToRead& logs, TallyState& tally, Viewer& viewer,
                       std::string_view selected_line, DetailsTrigger trigger);

}  // namespace nv
