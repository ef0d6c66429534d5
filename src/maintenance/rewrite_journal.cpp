#include "maintenance/rewrite_journal.h"

#include <algorithm>

#include "core/work_files.h"

namespace nv {

namespace {

constexpr size_t kReserve = 64 << 10;
constexpr size_t kWriteBatch = 4 << 20;

// Whether `path` still names the open file: a journal removed between its opening and its
// locking is no longer anybody's.
bool StillNamed(host::File& file, const std::string& path) {
  host::File again;
  std::string id, id_again;
  return host::Identity(file, id) == host::IoError::None &&
         host::Open(path, host::OpenMode::Read, again) == host::IoError::None &&
         host::Identity(again, id_again) == host::IoError::None && id == id_again;
}

// The draft, created and locked. One that a killed run left (nobody holds its lock) is taken
// away first; one that another run is writing now is not ours to touch.
host::IoError OpenDraft(const std::string& draft, host::File& file) {
  for (int attempt = 0;; ++attempt) {
    const host::IoError err = host::Open(draft, host::OpenMode::CreateNew, file);
    if (err == host::IoError::None) break;
    host::File left;
    if (attempt > 0 || host::Open(draft, host::OpenMode::Update, left) != host::IoError::None ||
        host::LockWhole(left) != host::IoError::None) {
      return err;
    }
    host::Close(left);
    if (auto removed = host::Remove(draft); removed != host::IoError::None) return removed;
  }
  if (host::LockWhole(file) != host::IoError::None || !StillNamed(file, draft)) {
    host::Close(file);
    return host::IoError::PermissionDenied;
  }
  return host::IoError::None;
}

// The journal's records in the order they go to the disk, with where the prefix's lie.
host::IoError WriteJournal(host::File& file, const RewritePlan& plan, Journal& journal) {
  JournalOpening opening;
  opening.kind = static_cast<uint8_t>(plan.kind);
  opening.target = plan.target;
  opening.identity = plan.identity;
  opening.size = plan.size;
  opening.input_start = plan.input_start;
  opening.output_start = plan.output_start;
  opening.prefix_size = plan.prefix.size();
  // Records go out a few at a time: few calls, and little held beside the plan.
  std::string pending = OpeningRecord(opening);
  uint64_t at = pending.size();
  const std::string_view prefix = plan.prefix;
  for (size_t done = 0; done < prefix.size();) {
    const std::string_view piece = prefix.substr(done, kPrefixRecord);
    pending += Record(piece);
    journal.prefix.push_back({at + kRecordHead, piece.size()});
    at += kRecordHead + piece.size();
    done += piece.size();
    if (pending.size() >= kWriteBatch) {
      if (auto err = host::Write(file, pending.data(), pending.size()); err != host::IoError::None)
        return err;
      pending.clear();
    }
  }
  journal.at = at;
  pending.resize(pending.size() + kReserve);
  if (auto err = host::Write(file, pending.data(), pending.size()); err != host::IoError::None) {
    return err;
  }
  return host::Flush(file);
}

// The payload of the record at `at`, of at most `most` bytes, or false when none is whole there.
bool ReadRecordAt(host::File& file, uint64_t size, uint64_t& at, uint64_t most,
                  std::string& payload) {
  if (size < kRecordHead || at > size - kRecordHead) return false;
  char head[kRecordHead];
  size_t got = 0;
  if (host::ReadAt(file, at, head, sizeof head, got) != host::IoError::None || got != sizeof head) {
    return false;
  }
  PayloadReader framing{std::string_view(head, sizeof head)};
  const uint64_t length = framing.Number(4);
  const auto crc = static_cast<uint32_t>(framing.Number(4));
  if (length == 0 || length > most || length > size - at - kRecordHead) return false;
  payload.resize(length);
  if (host::ReadAt(file, at + kRecordHead, payload.data(), length, got) != host::IoError::None ||
      got != length || Crc32(payload) != crc) {
    return false;
  }
  at += kRecordHead + length;
  return true;
}

bool ParseStep(std::string_view payload, RewriteStep& step) {
  PayloadReader r{payload};
  const uint64_t kind = r.Number(1);
  step.written = r.Number(8);
  step.read = r.Number(8);
  step.input_end = r.Number(8);
  step.end = r.Number(8);
  step.state = r.Bytes();
  step.bytes = r.Bytes();
  if (r.bad || kind < 1 || kind > 4) return false;
  step.kind = static_cast<RewriteStep::Kind>(kind);
  return true;
}

}  // namespace

host::IoError CreateJournal(const std::string& path, const RewritePlan& plan, Journal& journal) {
  journal.prefix.clear();
  // A journal there is a rewrite not finished yet: no draft is written in vain.
  if (host::Exists(path)) return host::IoError::FileAlreadyOpen;
  const std::string draft = JournalDraftPath(path);
  if (auto err = OpenDraft(draft, journal.file); err != host::IoError::None) return err;
  host::IoError err = WriteJournal(journal.file, plan, journal);
  if (err == host::IoError::None) err = host::MoveNoReplace(draft, path);
  if (err != host::IoError::None) {
    // The file was never touched: the draft goes, and a full disk gets its room back.
    host::Ignore(host::Remove(draft));  // `err` is the one reported
    host::Close(journal.file);
  }
  return err;
}

JournalFound OpenLeftJournal(const std::string& path, Journal& journal) {
  if (host::Open(path, host::OpenMode::Update, journal.file) != host::IoError::None) {
    return JournalFound::None;
  }
  if (host::LockWhole(journal.file) != host::IoError::None) {
    host::Close(journal.file);
    return JournalFound::Busy;
  }
  if (!StillNamed(journal.file, path)) {
    host::Close(journal.file);
    return JournalFound::None;
  }
  return JournalFound::Left;
}

host::IoError AppendStep(Journal& journal, const RewriteStep& step) {
  std::string payload(1, static_cast<char>(step.kind));
  PutNumber(payload, step.written, 8);
  PutNumber(payload, step.read, 8);
  PutNumber(payload, step.input_end, 8);
  PutNumber(payload, step.end, 8);
  PutBytes(payload, step.state);
  PutBytes(payload, step.bytes);
  const std::string record = Record(payload);
  if (auto err = host::WriteAt(journal.file, journal.at, record.data(), record.size());
      err != host::IoError::None) {
    return err;
  }
  journal.at += record.size();
  return host::Flush(journal.file);
}

JournalRead ReadJournal(Journal& journal, RewritePlan& plan,
                        const std::function<void(RewriteStep&&)>& step) {
  JournalOpening opening;
  switch (ReadOpening(journal.file, opening)) {
    case OpeningRead::NoJournal:
      return JournalRead::NoJournal;
    case OpeningRead::Damaged:
      return JournalRead::DamagedOpening;
    case OpeningRead::Read:
      break;
  }
  plan.kind = static_cast<RewriteKind>(opening.kind);
  plan.target = opening.target;
  plan.identity = opening.identity;
  plan.size = opening.size;
  plan.input_start = opening.input_start;
  plan.output_start = opening.output_start;
  plan.prefix.clear();
  journal.prefix.clear();
  uint64_t size = 0;
  if (host::Size(journal.file, size) != host::IoError::None) return JournalRead::DamagedRest;

  uint64_t at = opening.end;
  std::string payload;
  if (opening.first_format) {
    if (opening.prefix_size > 0) journal.prefix.push_back({opening.prefix_at, opening.prefix_size});
  } else {
    for (uint64_t found = 0; found < opening.prefix_size; found += payload.size()) {
      if (!ReadRecordAt(journal.file, size, at, kPrefixRecord, payload) ||
          payload.size() > opening.prefix_size - found) {
        return JournalRead::DamagedRest;
      }
      journal.prefix.push_back({at - payload.size(), payload.size()});
    }
  }
  for (RewriteStep next; ReadRecordAt(journal.file, size, at, size, payload);) {
    if (!ParseStep(payload, next)) {
      at -= kRecordHead + payload.size();
      break;
    }
    step(std::move(next));
  }
  journal.at = at;
  return JournalRead::Whole;
}

}  // namespace nv
