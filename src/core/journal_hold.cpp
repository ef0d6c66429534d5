#include "core/journal_hold.h"

#include <vector>

#include "core/journal_opening.h"
#include "core/line_reader.h"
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

// Whether `log` is one of the logs a journal of the name `journal_name` in `dir` could rewrite,
// when the journal cannot say which: the listed activity logs, the server log, or (an editor's
// save, of any file) every file beside it.
bool KindCouldRewrite(std::string_view journal_name, const std::string& dir,
                      const std::string& path, host::File& log) {
  if (journal_name == kActivityCopyName || journal_name == kActivityJournalName) {
    return Listed(dir, log);
  }
  if (journal_name == kServerCopyName || journal_name == kServerJournalName) {
    return SameFile(log, LogDir(dir).ServerLog());
  }
  return SameFile(log, host::JoinPath(dir, NameOf(path)));
}

bool Concerns(host::File& journal, const char* name, const std::string& dir,
              const std::string& path, host::File& log) {
  JournalOpening opening;
  switch (ReadOpening(journal, opening, IsFormerJournalName(name))) {
    case OpeningRead::NoJournal:
      return false;
    case OpeningRead::Read:
      break;
    case OpeningRead::Damaged:
      return KindCouldRewrite(name, dir, path, log);
  }
  if (opening.format == 3) return SameFile(log, host::JoinPath(dir, opening.plan.target));
  std::string id;
  return host::Identity(log, id) == host::IoError::None && id == opening.identity;
}

}  // namespace

JournalHold FindJournalHold(const std::string& log_path, const std::string& path, host::File& log) {
  // The journals of LogPath, and an editor's save's beside a file that lies elsewhere.
  struct Place {
    std::string dir;
    const char* name;
  };
  std::vector<Place> places;
  for (const char* name : kJournalNames) places.push_back({log_path, name});
  const std::string own_dir = DirectoryOf(path);
  if (host::ResolvedPath(own_dir) != host::ResolvedPath(log_path)) {
    places.push_back({own_dir, kSaveJournalName});
  }
  for (const Place& place : places) {
    const std::string journal_path = host::JoinPath(place.dir, place.name);
    if (!host::Exists(journal_path)) continue;
    host::File journal;
    if (host::Open(journal_path, host::OpenMode::Read, journal) != host::IoError::None) continue;
    if (!Concerns(journal, place.name, place.dir, path, log)) continue;
    // A run doing the rewrite holds its journal locked from its making to its removal.
    const bool running = host::LockWhole(journal) != host::IoError::None;
    return {running ? JournalState::Running : JournalState::Left, journal_path};
  }
  return {};
}

}  // namespace nv
