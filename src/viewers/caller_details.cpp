#include "viewers/caller_details.h"

#include "core/line_reader.h"
#include "core/log_access.h"
#include "core/log_search.h"
#include "core/log_watch.h"
#include "core/logs_to_read.h"
#include "core/messages.h"
#include "core/scan.h"
#include "core/tally.h"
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

// Takes the blocks of one log, streaming it: the search for start lines passes over the lines of
// earlier days without looking at them one by one.
LogEnd TakeBlocks(LineReader& log, std::string_view heading, std::string_view name,
                  std::string_view today_key, std::vector<std::string>& lines) {
  std::string_view line;
  while (log.SkipToLineContaining(today_key, line)) {
    if (!Contains(line, name)) continue;
    lines.emplace_back(heading);
    // Whatever stands between the start line and its sign-off belongs to the block, further
    // start lines included.
    while (!Contains(line, kSignedOff)) {
      lines.emplace_back(line);
      if (!log.ReadLine(line)) {
        return log.error() == host::IoError::None ? LogEnd::InBlock : LogEnd::Unreadable;
      }
    }
    lines.emplace_back(line);
  }
  return log.error() == host::IoError::None ? LogEnd::Whole : LogEnd::Unreadable;
}

// The blocks of the log that `found` searched, from where its search stopped, under the search's
// watch. A log seen rewritten meanwhile is opened again, which waits for the rewrite, and read
// from its start; `hold` says why a log could not be read at all.
LogEnd ReadBlocks(const LogsToRead& logs, const std::string& path, SearchedLog& found,
                  std::string_view heading, std::string_view name, std::vector<std::string>& lines,
                  JournalHold& hold) {
  if (!found.rewritten) {
    try {
      LogWatch watch(*found.watch, found.file);
      LineReader log(found.file, found.start, watch.Bound());
      return TakeBlocks(log, heading, name, logs.today_key, lines);
    } catch (const LogRewritten&) {
      lines.clear();
    }
  }
  for (int reading = 2;; ++reading) {
    host::File file;
    const LogOpening opening = OpenLogToRead(logs.log_path, path, file, logs.waits);
    if (!opening.Readable()) {
      hold = opening.hold;
      return LogEnd::Unreadable;
    }
    try {
      LogWatch watch(logs.log_path, path, file, opening.size);
      LineReader log(file, 0, watch.Bound());
      return TakeBlocks(log, heading, name, logs.today_key, lines);
    } catch (const LogRewritten&) {
      lines.clear();
    }
    if (reading == kLogReadings) {
      hold = kRewrittenWhileRead;
      return LogEnd::Unreadable;
    }
  }
}

// Details that leave a log out say so: the SysOp would take them for the caller's whole day.
void ReportHeldBack(const LogsToRead& logs, const std::string& path, const JournalHold& hold) {
  if (!logs.messages) return;
  logs.messages->Show(
      "The activity log " + path + " is left out of the details: it " + HoldReason(hold) + ".",
      kMainTitle, Icon::Exclamation, Buttons::Ok);
}

}  // namespace

std::string CallerNameOf(std::string_view selected_line, std::string_view today_key) {
  if (Contains(selected_line, "%") || Contains(selected_line, today_key)) return {};
  return std::string(Trim(Cut(selected_line, 7, 25)));
}

void OpenCallerDetails(const LogsToRead& logs, TallyState& tally, Viewer& viewer,
                       std::string_view selected_line, DetailsTrigger trigger) {
  const std::string name = CallerNameOf(selected_line, logs.today_key);
  if (name.empty()) return;
  const Captions captions = CaptionsFor(trigger);
  viewer.SetCaption(captions.window);
  viewer.SetHeader("ACTIVITY LOG ENTRIES FOR " + name);
  viewer.SetButtonCaption(captions.button);

  // A log list that cannot be opened means no log is searched; a log that cannot be opened or
  // read is passed over from there on.
  const std::string& log_path = logs.log_path;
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
    // The logs are searched side by side for their first line of today.
    LogSearch search(log_path, paths, logs.today_key, "", logs.waits, logs.threads);
    for (size_t i = 0; i < paths.size(); ++i) {
      SearchedLog& found = search.Take(i);
      JournalHold hold = found.opening.hold;
      std::vector<std::string> lines;
      LogEnd end = LogEnd::Whole;
      if (found.opening.Readable() && (found.found || found.rewritten)) {
        const std::string heading =
            "DETAILS FOUND IN ACTIVITY LOG - [" + Upper(Trim(names[i])) + "]";
        end = ReadBlocks(logs, paths[i], found, heading, name, lines, hold);
      }
      if (hold.state != JournalState::None) ReportHeldBack(logs, paths[i], hold);
      for (const std::string& line : lines) viewer.AddLine(line);
      if (end == LogEnd::InBlock) {
        if (logs.messages) {
          logs.messages->Show("User Is Currently Online Or Callers Details Are Incomplete.",
                              kMainTitle, Icon::Information, Buttons::Ok);
        }
        viewer.EmptyList();
        CloseEveryFile(tally);
        return;
      }
      search.Done(i);
    }
  }
  viewer.Show();
}

}  // namespace nv
