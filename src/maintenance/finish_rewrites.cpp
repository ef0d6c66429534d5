#include "maintenance/finish_rewrites.h"

#include "core/failure_text.h"
#include "core/journal_opening.h"
#include "core/work_files.h"
#include "maintenance/rewrite_engine.h"

namespace nv {

namespace {

constexpr int kMostSetAside = 999;

// A draft nobody holds locked was being written when its run was killed, before its log was
// touched.
void RemoveLeftDraft(const std::string& draft) {
  host::File file;
  if (host::Open(draft, host::OpenMode::Update, file) != host::IoError::None ||
      host::LockWhole(file) != host::IoError::None) {
    return;
  }
  host::Close(file);
  host::Ignore(host::Remove(draft));  // a draft is never read; the next start tries again
}

// What lies under a former journal's name and is no journal, holding bytes, may be an older
// version's only trimmed copy of a log: it is kept under a name no reader takes for a log.
void SetAside(const std::string& log_path, const std::string& path,
              std::vector<std::string>& notes) {
  host::File file;
  JournalOpening opening;
  uint64_t size = 0;
  if (host::Open(path, host::OpenMode::Update, file) != host::IoError::None ||
      host::LockWhole(file) != host::IoError::None ||
      ReadOpening(file, opening, true) != OpeningRead::NoJournal ||
      host::Size(file, size) != host::IoError::None || size == 0) {
    return;  // a journal, one in use, or empty: FinishRewrite's
  }
  for (int number = 1; number <= kMostSetAside; ++number) {
    const std::string aside = host::JoinPath(log_path, SetAsideName(number));
    if (host::Exists(aside)) continue;
    const host::IoError err = host::MoveNoReplace(path, aside);
    if (err == host::IoError::FileAlreadyOpen) continue;
    if (err == host::IoError::None) {
      notes.push_back(QuotedPath(path) +
                      " was no journal of this program's but held bytes, perhaps a log's only "
                      "trimmed copy from an older version; it is kept as " +
                      QuotedPath(aside) + ".");
    }
    return;
  }
}

}  // namespace

std::vector<std::string> FinishRewrites(const std::string& log_path) {
  std::vector<std::string> notes;
  for (const char* name : kJournalNames) {
    const std::string journal = host::JoinPath(log_path, name);
    RemoveLeftDraft(JournalDraftPath(journal));
    if (!host::Exists(journal)) continue;
    if (IsFormerJournalName(name)) SetAside(log_path, journal, notes);
    // A journal that cannot be finished stays, and every reader of its log holds back for it.
    host::Ignore(FinishRewrite(journal));
  }
  return notes;
}

void FinishSaveOf(const std::string& path) {
  const std::string journal = SaveJournalOf(path);
  RemoveLeftDraft(JournalDraftPath(journal));
  // One that cannot be finished stays, and the load then holds back for it.
  if (host::Exists(journal)) host::Ignore(FinishRewrite(journal));
}

std::vector<std::string> FinishRewritesStep(Program& program) {
  return FinishRewrites(program.settings.log_path);
}

}  // namespace nv
