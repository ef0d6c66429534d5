#include "reports/bulletin_paths.h"

#include <vector>

#include "core/failure_text.h"
#include "core/line_reader.h"
#include "core/replace_file.h"
#include "core/scan.h"
#include "core/text.h"
#include "core/work_files.h"
#include "platform/host.h"

namespace nv {

namespace {

// A file no bulletin may take the place of, as the host resolves its path.
struct Kept {
  std::string resolved;
  const char* what;
  std::string path;
};

void Keep(std::vector<Kept>& kept, const std::string& path, const char* what) {
  kept.push_back({host::ResolvedPath(path), what, path});
}

// The logs the log list names: the scan and the trimmer read and rewrite exactly these, wherever
// a name leads. A list that cannot be read names none.
void KeepListedLogs(std::vector<Kept>& kept, const std::string& log_path) {
  host::File list_file;
  if (host::Open(LogDir(log_path).LogList(), host::OpenMode::Read, list_file) !=
      host::IoError::None) {
    return;
  }
  LineReader list(list_file);
  std::string name;
  while (list.ReadField(name)) {
    if (!Trim(name).empty()) Keep(kept, host::JoinPath(log_path, name), "the activity log");
  }
}

std::vector<Kept> KeptFiles(const std::string& log_path) {
  std::vector<Kept> kept;
  Keep(kept, LogDir(log_path).ServerLog(), "the server log");
  KeepListedLogs(kept, log_path);
  return kept;
}

// The files a run writes for a bulletin: the bulletin, and the temporary file beside the file
// it replaces (beside a link's target, where the host follows links to replace).
std::vector<std::string> WrittenFiles(const std::string& path) {
  std::vector<std::string> written{path, ReplacementPath(path)};
  std::string target;
  if (host::ReplacementTarget(path, target) == host::IoError::None && target != path) {
    written.push_back(ReplacementPath(target));
  }
  return written;
}

struct Bulletin {
  const char* name;      // "ANSI bulletin"
  const char* as_other;  // "the ANSI bulletin"
  const std::string& path;
};

// The file of `dir` that `resolved` names, when it does.
std::optional<std::string> In(const std::string& dir, std::string_view name,
                              const std::string& resolved) {
  std::string path = host::JoinPath(dir, name);
  if (host::ResolvedPath(path) != resolved) return std::nullopt;
  return path;
}

std::optional<BulletinClash> ClashOf(const Bulletin& bulletin, std::vector<Kept> kept,
                                     const Bulletin& other, const std::string& log_path,
                                     const std::string& program_dir) {
  if (BulletinWanted(other.path)) Keep(kept, other.path, other.as_other);
  for (const std::string& written : WrittenFiles(bulletin.path)) {
    const std::string resolved = host::ResolvedPath(written);
    for (const Kept& k : kept) {
      if (k.resolved == resolved) {
        return BulletinClash{bulletin.name, bulletin.path, written, k.what, k.path};
      }
    }
    // Any file of the log directory that the listing would take for an activity log, listed
    // yet or not, and any name the program may write or set aside there or beside itself.
    const std::string name(NameOf(resolved));
    if (IsActivityLogName(name)) {
      if (auto as_log = In(log_path, name, resolved)) {
        return BulletinClash{bulletin.name, bulletin.path, written, "the activity log", *as_log};
      }
    }
    if (IsOwnFileName(name)) {
      // as the program spells it: a host that minds letter case has other files by that name
      for (const std::string* dir : {&log_path, &program_dir}) {
        if (auto own = In(*dir, Upper(name), resolved)) {
          return BulletinClash{bulletin.name, bulletin.path, written, "NVTally's own file", *own};
        }
      }
    }
  }
  return std::nullopt;
}

}  // namespace

bool BulletinWanted(std::string_view path) { return Trim(path).size() > 3; }

std::optional<BulletinClash> FindBulletinClash(const Settings& settings,
                                               const std::string& program_dir) {
  const Bulletin ansi{"ANSI bulletin", "the ANSI bulletin", settings.ansi_bulletin_path};
  const Bulletin html{"HTML bulletin", "the HTML bulletin", settings.html_bulletin_path};
  if (!BulletinWanted(ansi.path) && !BulletinWanted(html.path)) return std::nullopt;
  const std::string log_path(Trim(settings.log_path));
  const std::vector<Kept> kept = KeptFiles(log_path);
  for (const auto& [bulletin, other] : {std::pair{ansi, html}, std::pair{html, ansi}}) {
    if (!BulletinWanted(bulletin.path)) continue;
    if (std::optional<BulletinClash> clash =
            ClashOf(bulletin, kept, other, log_path, program_dir)) {
      return clash;
    }
  }
  return std::nullopt;
}

std::string ClashText(const BulletinClash& clash) {
  std::string text = std::string("the ") + clash.bulletin + " path " + QuotedPath(clash.path);
  if (clash.written != clash.path)
    text += " is written by way of " + QuotedPath(clash.written) + ", which";
  return text + " names " + clash.what + " " + QuotedPath(clash.other);
}

}  // namespace nv
