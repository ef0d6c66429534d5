#include "core/journal_hold.h"

#include "core/journal_opening.h"
#include "core/line_reader.h"
#include "core/scan.h"  // kLogListName
#include "core/work_files.h"

namespace nv {

namespace {

bool SameFile(host::File& log, const std::string& path) {
  host::File other;
  std::string id, other_id;
  return host::Identity(log, id) == host::IoError::None &&
         host::Open(path, host::OpenMode::Read, other) == host::IoError::None &&
         host::Identity(other, other_id) == host::IoError::None && id == other_id;
}

std::string_view BaseName(std::string_view path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool Listed(const std::string& log_path, host::File& log) {
  host::File list_file;
  if (host::Open(LogDir(log_path).LogList(), host::OpenMode::Read, list_file) !=
      host::IoError::None) {
    return false;
  }
  LineReader list(list_file);
  for (std::string name; list.ReadField(name);) {
    if (!IsWorkFileName(name) && SameFile(log, host::JoinPath(log_path, name))) return true;
  }
  return false;
}

// Whether `log` is one of the logs a journal of the name `journal_name` could rewrite, when the
// journal cannot say which: the listed activity logs, the server log, or (the editor's, which
// names any file) every log in LogPath.
bool KindCouldRewrite(std::string_view journal_name, const std::string& log_path,
                      const std::string& path, host::File& log) {
  if (journal_name == kActivityCopyName) return Listed(log_path, log);
  if (journal_name == kServerCopyName) {
    return SameFile(log, LogDir(log_path).ServerLog());
  }
  return SameFile(log, host::JoinPath(log_path, BaseName(path)));
}

}  // namespace

JournalHold FindJournalHold(const std::string& log_path, const std::string& path, host::File& log) {
  for (const char* name : {kActivityCopyName, kServerCopyName, kEditJournalName}) {
    const std::string journal_path = host::JoinPath(log_path, name);
    if (!host::Exists(journal_path)) continue;
    host::File journal;
    if (host::Open(journal_path, host::OpenMode::Read, journal) != host::IoError::None) continue;
    JournalOpening opening;
    bool concerns = false;
    switch (ReadOpening(journal, opening)) {
      case OpeningRead::NoJournal:
        break;
      case OpeningRead::Read: {
        std::string id;
        concerns = host::Identity(log, id) == host::IoError::None && id == opening.identity;
        break;
      }
      case OpeningRead::Damaged:
        concerns = KindCouldRewrite(name, log_path, path, log);
        break;
    }
    if (!concerns) continue;
    // A run doing the rewrite holds its journal locked from its making to its removal.
    const bool running = host::LockWhole(journal) != host::IoError::None;
    return {running ? JournalState::Running : JournalState::Left, journal_path};
  }
  return {};
}

}  // namespace nv
