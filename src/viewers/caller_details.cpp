#include "viewers/caller_details.h"

#include "core/line_reader.h"
#include "core/log_access.h"
#include "core/log_search.h"
#include "core/messages.h"
#include "core/program.h"
#include "core/scan.h"
#include "core/text.h"
#include "core/work_files.h"
#include "viewers/viewer.h"

namespace nv {

namespace {

constexpr std::string_view kSignedOff = "Signed off";

struct Captions {
  const char* window;
  const char* button;
};

Captions CaptionsFor(DetailsTrigger trigger) {
  if (trigger == DetailsTrigger::DoubleClick) {
    return {"Activity Log Caller Details Viewer", "&Quit Caller Details Viewer"};
  }
  return {"Activity Log Details Viewer", "&Quit Details Viewer"};
}

enum class LogEnd { Whole, Unreadable, InBlock };

// Adds the blocks of one log, streaming it: the search for start lines passes over the lines of
// earlier days without looking at them one by one.
LogEnd AddBlocks(LineReader& log, std::string_view heading, std::string_view name,
                 std::string_view today_key, Viewer& viewer) {
  std::string_view line;
  while (log.SkipToLineContaining(today_key, line)) {
    if (!Contains(line, name)) continue;
    viewer.AddLine(heading);
    // Whatever stands between the start line and its sign-off belongs to the block, further
    // start lines included.
    while (!Contains(line, kSignedOff)) {
      viewer.AddLine(line);
      if (!log.ReadLine(line)) {
        return log.error() == host::IoError::None ? LogEnd::InBlock : LogEnd::Unreadable;
      }
    }
    viewer.AddLine(line);
  }
  return log.error() == host::IoError::None ? LogEnd::Whole : LogEnd::Unreadable;
}

// Details that leave a log out say so: the SysOp would take them for the caller's whole day.
void ReportHeldBack(Program& program, const std::string& path, const JournalHold& hold) {
  if (!program.messages) return;
  program.messages->Show(
      "The activity log " + path + " is left out of the details: it " + HoldReason(hold) + ".",
      kMainTitle, Icon::Exclamation, Buttons::Ok);
}

}  // namespace

std::string CallerNameOf(std::string_view selected_line, std::string_view today_key) {
  if (Contains(selected_line, "%") || Contains(selected_line, today_key)) return {};
  return std::string(Trim(Cut(selected_line, 7, 25)));
}

void OpenCallerDetails(Program& program, Viewer& viewer, std::string_view selected_line,
                       DetailsTrigger trigger) {
  const std::string name = CallerNameOf(selected_line, program.today_key);
  if (name.empty()) return;
  const Captions captions = CaptionsFor(trigger);
  viewer.SetCaption(captions.window);
  viewer.SetHeader("ACTIVITY LOG ENTRIES FOR " + name);
  viewer.SetButtonCaption(captions.button);

  // A log list that cannot be opened means no log is searched; a log that cannot be opened or
  // read is passed over from there on.
  const std::string& log_path = program.settings.log_path;
  host::File list_file;
  if (host::Open(LogDir(log_path).LogList(), host::OpenMode::Read, list_file) ==
      host::IoError::None) {
    LineReader list(list_file);
    std::vector<std::string> names;
    std::vector<std::string> paths;
    std::string log_name;
    while (list.ReadField(log_name)) {
      // The program's own working files among the logs are half-made copies, never logs.
      if (IsWorkFileName(log_name)) continue;
      paths.push_back(host::JoinPath(log_path, log_name));
      names.push_back(log_name);
    }
    // Read without the locks, so the nodes go on appending: each is taken to see that no
    // rewrite is under way. The logs are searched side by side for their first line of today.
    LogSearch search(log_path, paths, program.today_key, "", program.log_waits, false,
                     program.log_threads);
    for (size_t i = 0; i < paths.size(); ++i) {
      SearchedLog& found = search.Take(i);
      const LogOpening& opening = found.opening;
      if (opening.hold.state != JournalState::None) ReportHeldBack(program, paths[i], opening.hold);
      if (!opening.Readable() || !found.found) {
        search.Done(i);
        continue;
      }
      LineReader log(found.file, found.start);
      const std::string heading = "DETAILS FOUND IN ACTIVITY LOG - [" + Upper(Trim(names[i])) + "]";
      if (AddBlocks(log, heading, name, program.today_key, viewer) == LogEnd::InBlock) {
        if (program.messages) {
          program.messages->Show("User Is Currently Online Or Callers Details Are Incomplete.",
                                 kMainTitle, Icon::Information, Buttons::Ok);
        }
        viewer.EmptyList();
        CloseEveryFile(program);
        return;
      }
      search.Done(i);
    }
  }
  viewer.Show();
}

}  // namespace nv
