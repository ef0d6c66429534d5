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
host::IoError WriteJournal(host::File& file, const RewritePlan& plan, const LogCheck& check,
                           Journal& journal) {
  // Records go out a few at a time: few calls, and little held beside the plan.
  std::string pending = OpeningRecord(plan, check);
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

bool ParseStep(std::string_view payload, int format, RewriteStep& step) {
  PayloadReader r{payload};
  const uint64_t kind = r.Number(1);
  step.written = r.Number(8);
  step.read = r.Number(8);
  step.input_end = r.Number(8);
  step.end = r.Number(8);
  step.state = r.Bytes();
  step.bytes = r.Bytes();
  if (format == 3) step.check = ReadCheck(r);
  if (r.bad || kind < 1 || kind > 4 || (format == 3 && !r.rest.empty())) return false;
  step.kind = static_cast<RewriteStep::Kind>(kind);
  return true;
}

// Whether what lies from `at` to the journal's end is the torn tail of the last write: a record
// begun there and cut short (one that was to reach past the file's end may fill the rest),
// then only the zero bytes of the reserve. A byte of anything else further on is damage.
bool TornTail(host::File& file, uint64_t size, uint64_t at, uint64_t& torn_end) {
  char head[4] = {};
  size_t got = 0;
  uint64_t span = size;
  if (host::ReadAt(file, at, head, sizeof head, got) != host::IoError::None) return false;
  if (got == sizeof head) {
    PayloadReader length{std::string_view(head, sizeof head)};
    const uint64_t claimed = length.Number(4);
    if (claimed <= size - std::min(size, at + kRecordHead)) span = at + kRecordHead + claimed;
  }
  torn_end = std::min(span, size);
  std::vector<char> block(1 << 16);
  for (uint64_t from = torn_end; from < size;) {
    if (host::ReadAt(file, from, block.data(),
                     static_cast<size_t>(std::min<uint64_t>(block.size(), size - from)),
                     got) != host::IoError::None ||
        got == 0) {
      return false;
    }
    if (std::any_of(block.begin(), block.begin() + static_cast<ptrdiff_t>(got),
                    [](char c) { return c != '\0'; })) {
      return false;
    }
    from += got;
  }
  return true;
}

}  // namespace

host::IoError CheckLog(host::File& log, LogCheck& check) {
  std::string bytes;
  check.crc = 0;
  for (const auto& [from, to] :
       {std::pair{check.new_from, check.new_to}, std::pair{check.old_from, check.old_to}}) {
    bytes.resize(static_cast<size_t>(to - from));
    size_t got = 0;
    if (auto err = host::ReadAt(log, from, bytes.data(), bytes.size(), got);
        err != host::IoError::None) {
      return err;
    }
    if (got != bytes.size()) return host::IoError::PastEnd;
    check.crc = Crc32(bytes, check.crc);
  }
  return host::IoError::None;
}

bool LogFits(host::File& log, const LogCheck& check) {
  LogCheck now = check;
  return CheckLog(log, now) == host::IoError::None && now.crc == check.crc;
}

host::IoError CreateJournal(const std::string& path, const RewritePlan& plan, const LogCheck& check,
                            Journal& journal) {
  journal.prefix.clear();
  // A journal there is a rewrite not finished yet: no draft is written in vain.
  if (host::Exists(path)) return host::IoError::FileAlreadyOpen;
  const std::string draft = JournalDraftPath(path);
  if (auto err = OpenDraft(draft, journal.file); err != host::IoError::None) return err;
  host::IoError err = WriteJournal(journal.file, plan, check, journal);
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

host::IoError ClearTornTail(Journal& journal) {
  if (journal.torn_end <= journal.at) return host::IoError::None;
  const std::string zeros(static_cast<size_t>(journal.torn_end - journal.at), '\0');
  if (auto err = host::WriteAt(journal.file, journal.at, zeros.data(), zeros.size());
      err != host::IoError::None) {
    return err;
  }
  journal.torn_end = journal.at;
  return host::Flush(journal.file);
}

host::IoError AppendStep(Journal& journal, const RewriteStep& step) {
  std::string payload(1, static_cast<char>(step.kind));
  PutNumber(payload, step.written, 8);
  PutNumber(payload, step.read, 8);
  PutNumber(payload, step.input_end, 8);
  PutNumber(payload, step.end, 8);
  PutBytes(payload, step.state);
  PutBytes(payload, step.bytes);
  PutCheck(payload, step.check);
  const std::string record = Record(payload);
  if (auto err = host::WriteAt(journal.file, journal.at, record.data(), record.size());
      err != host::IoError::None) {
    return err;
  }
  journal.at += record.size();
  return host::Flush(journal.file);
}

JournalRead ReadJournal(Journal& journal, bool former, JournalOpening& opening,
                        const std::function<void(RewriteStep&&)>& step) {
  switch (ReadOpening(journal.file, opening, former)) {
    case OpeningRead::NoJournal:
      return JournalRead::NoJournal;
    case OpeningRead::Damaged:
      return JournalRead::DamagedOpening;
    case OpeningRead::Read:
      break;
  }
  journal.format = opening.format;
  journal.prefix.clear();
  uint64_t size = 0;
  if (host::Size(journal.file, size) != host::IoError::None) return JournalRead::DamagedRest;

  uint64_t at = opening.end;
  std::string payload;
  if (opening.format == 1) {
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
  RewriteStep next;
  while (ReadRecordAt(journal.file, size, at, size, payload)) {
    if (!ParseStep(payload, opening.format, next)) {
      // Whole, and yet no step: never written so by this format.
      if (opening.format == 3) return JournalRead::DamagedRest;
      at -= kRecordHead + payload.size();
      break;
    }
    step(std::move(next));
  }
  journal.torn_end = at;
  if (opening.format == 3 && !TornTail(journal.file, size, at, journal.torn_end)) {
    return JournalRead::DamagedRest;
  }
  journal.at = at;
  return JournalRead::Whole;
}

}  // namespace nv
