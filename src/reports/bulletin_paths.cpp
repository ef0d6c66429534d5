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

std::vector<Kept> KeptFiles(const std::string& log_path, const std::string& program_dir) {
  std::vector<Kept> kept;
  for (const char* name : OwnFileNames()) {
    Keep(kept, host::JoinPath(log_path, name), "NVTally's own file");
    Keep(kept, host::JoinPath(program_dir, name), "NVTally's own file");
  }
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

std::string_view NameOf(std::string_view resolved) {
  const size_t slash = resolved.find_last_of("/\\");
  return slash == std::string_view::npos ? resolved : resolved.substr(slash + 1);
}

struct Bulletin {
  const char* name;      // "ANSI bulletin"
  const char* as_other;  // "the ANSI bulletin"
  const std::string& path;
};

std::optional<BulletinClash> ClashOf(const Bulletin& bulletin, std::vector<Kept> kept,
                                     const Bulletin& other, const std::string& log_path) {
  if (BulletinWanted(other.path)) Keep(kept, other.path, other.as_other);
  for (const std::string& written : WrittenFiles(bulletin.path)) {
    const std::string resolved = host::ResolvedPath(written);
    for (const Kept& k : kept) {
      if (k.resolved == resolved) {
        return BulletinClash{bulletin.name, bulletin.path, written, k.what, k.path};
      }
    }
    // Any file of the log directory that the listing would take for an activity log, listed
    // yet or not.
    const std::string name(NameOf(resolved));
    const std::string as_log = host::JoinPath(log_path, name);
    if (IsActivityLogName(name) && host::ResolvedPath(as_log) == resolved) {
      return BulletinClash{bulletin.name, bulletin.path, written, "the activity log", as_log};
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
  const std::vector<Kept> kept = KeptFiles(log_path, program_dir);
  for (const auto& [bulletin, other] : {std::pair{ansi, html}, std::pair{html, ansi}}) {
    if (!BulletinWanted(bulletin.path)) continue;
    if (std::optional<BulletinClash> clash = ClashOf(bulletin, kept, other, log_path)) {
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
