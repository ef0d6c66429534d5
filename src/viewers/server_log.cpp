#include "viewers/server_log.h"

#include <string>

#include "core/line_reader.h"
#include "core/log_access.h"
#include "core/log_watch.h"
#include "core/logs_to_read.h"
#include "core/messages.h"
#include "core/text.h"
#include "viewers/viewer.h"

namespace nv {

int ServerLogTests(std::string_view line, std::string_view today_key) {
  if (!Contains(line, today_key)) return 0;
  const std::string upper = Upper(line);
  int passed = 0;
  if (Contains(upper, "PACK")) ++passed;
  if (Contains(upper, "SERVER")) ++passed;
  if (Contains(upper, "RUN")) ++passed;
  // STOP is found in any case, but "server" must stand in lower case in the line itself: with
  // today's key, "server stop" scores 2 and "Server stop" only 1.
  if (Contains(upper, "STOP") && Contains(line, "server")) ++passed;
  return passed;
}

namespace {

enum class Step { Open, Lock, Read };

// The step is weighed before the error, since PermissionDenied means a lock held elsewhere when
// locking but refused access when opening.
const char* Reason(Step step, host::IoError err) {
  if (step == Step::Read) return "a read failed partway, so only the entries before it are shown";
  if (step == Step::Lock) {
    return err == host::IoError::PermissionDenied ? "another program keeps it locked"
                                                  : "it cannot be locked";
  }
  switch (err) {
    case host::IoError::FileNotFound:
      return "there is no such file";
    case host::IoError::PathNotFound:
      return "the log directory does not exist";
    case host::IoError::PermissionDenied:
      return "access to it is denied";
    case host::IoError::FileAlreadyOpen:
      return "another program has it open";
    case host::IoError::BadFileName:
      return "the log directory's name is not valid";
    default:
      return "it cannot be opened";
  }
}

// An empty viewer would say that the server logged nothing today; the SysOp is told the truth.
void Report(const LogsToRead& logs, const std::string& path, const std::string& reason) {
  if (!logs.messages) return;
  logs.messages->Show("The server log " + path + " cannot be read: " + reason + ".", kMainTitle,
                      Icon::Exclamation, Buttons::Ok);
}

void Report(const LogsToRead& logs, const std::string& path, Step step, host::IoError err) {
  Report(logs, path, Reason(step, err));
}

// Adds today's entries, read without the lock as far as the log reached at its opening. False
// when the read failed, with what came before the fault added; throws LogRewritten.
bool AddEntries(const LogsToRead& logs, Viewer& viewer, LogWatch& watch, host::File& log) {
  LineReader reader(log, 0, watch.Bound());
  std::string_view line;
  while (reader.SkipToLineContaining(logs.today_key, line)) {
    for (int n = ServerLogTests(line, logs.today_key); n > 0; --n) viewer.AddLine(line);
  }
  return reader.error() == host::IoError::None;
}

// One reading of the server log into the viewer; false when the log was seen rewritten meanwhile
// and is to be read again.
bool ReadServerLog(const LogsToRead& logs, Viewer& viewer, const std::string& path, bool last) {
  // The file closes on every way out of this function.
  host::File log;
  const LogOpening opening = OpenLogToRead(logs.log_path, path, log, logs.waits);
  if (opening.error != host::IoError::None) {
    Report(logs, path, Step::Open, opening.error);
  } else if (opening.hold.state != JournalState::None) {
    Report(logs, path, "it " + HoldReason(opening.hold));
  } else if (opening.lock != host::IoError::None) {
    host::Close(log);
    Report(logs, path, Step::Lock, opening.lock);
  } else {
    try {
      LogWatch watch(logs.log_path, path, log, opening.size);
      if (!AddEntries(logs, viewer, watch, log))
        Report(logs, path, Step::Read, host::IoError::Other);
    } catch (const LogRewritten&) {
      viewer.EmptyList();
      if (!last) return false;
      Report(logs, path, "it " + HoldReason(kRewrittenWhileRead));
    }
  }
  return true;
}

}  // namespace

void OpenServerLog(const LogsToRead& logs, Viewer& viewer) {
  viewer.SetCaption("Server Log Details Viewer");
  viewer.SetHeader("WILDCAT SERVER LOG ENTRIES FOR " + logs.today_key);
  viewer.SetButtonCaption("&Quit Server Log Viewer");
  const std::string path = LogDir(logs.log_path).ServerLog();
  for (int reading = 1; !ReadServerLog(logs, viewer, path, reading == kLogReadings);) ++reading;
  viewer.Show();
}

}  // namespace nv
