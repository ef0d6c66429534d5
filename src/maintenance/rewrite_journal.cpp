#include "maintenance/rewrite_journal.h"

#include <array>

namespace nv {

namespace {

constexpr std::string_view kMagic = "NVTALLY REWRITE JOURNAL 1\r\n";
constexpr size_t kReserve = 64 << 10;
constexpr uint32_t kMaxPlan = 16 << 20;  // the editor's text is the largest part of a plan

uint32_t Crc32(std::string_view bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (const char b : bytes) crc = table[(crc ^ static_cast<unsigned char>(b)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

void PutNumber(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
}

void PutBytes(std::string& out, std::string_view bytes) {
  PutNumber(out, bytes.size(), 8);
  out += bytes;
}

// Reads the payload from the front; any read past its end makes it bad.
struct Reader {
  std::string_view rest;
  bool bad = false;

  uint64_t Number(int bytes) {
    if (rest.size() < static_cast<size_t>(bytes)) {
      bad = true;
      return 0;
    }
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
      value |= uint64_t{static_cast<unsigned char>(rest[i])} << (8 * i);
    rest.remove_prefix(bytes);
    return value;
  }
  std::string Bytes() {
    const uint64_t n = Number(8);
    if (bad || n > rest.size()) {
      bad = true;
      return {};
    }
    std::string bytes(rest.substr(0, n));
    rest.remove_prefix(n);
    return bytes;
  }
};

std::string Record(std::string_view payload) {
  std::string record;
  PutNumber(record, payload.size(), 4);
  PutNumber(record, Crc32(payload), 4);
  record += payload;
  return record;
}

// The payload of the record at `at`, or false when none is whole there.
bool ReadRecord(std::string_view journal, uint64_t& at, std::string_view& payload) {
  if (journal.size() < 8 || at > journal.size() - 8) return false;
  Reader head{journal.substr(at, 8)};
  const uint64_t length = head.Number(4);
  const uint32_t crc = static_cast<uint32_t>(head.Number(4));
  if (length == 0 || length > journal.size() - at - 8) return false;
  payload = journal.substr(at + 8, length);
  if (Crc32(payload) != crc) return false;
  at += 8 + length;
  return true;
}

// Whether `path` still names the open file: a journal removed between its opening and its
// locking is no longer anybody's.
bool StillNamed(host::File& file, const std::string& path) {
  host::File again;
  std::string id, id_again;
  return host::Identity(file, id) == host::IoError::None &&
         host::Open(path, host::OpenMode::Read, again) == host::IoError::None &&
         host::Identity(again, id_again) == host::IoError::None && id == id_again;
}

}  // namespace

host::IoError CreateJournal(const std::string& path, const RewritePlan& plan, Journal& journal) {
  if (auto err = host::Open(path, host::OpenMode::CreateNew, journal.file);
      err != host::IoError::None) {
    return err;
  }
  // A start that found the new file before its lock was taken may have removed it already.
  if (host::LockWhole(journal.file) != host::IoError::None || !StillNamed(journal.file, path)) {
    host::Close(journal.file);
    return host::IoError::PermissionDenied;
  }
  std::string payload(kMagic);
  payload += static_cast<char>(plan.kind);
  PutBytes(payload, plan.target);
  PutBytes(payload, plan.identity);
  PutNumber(payload, plan.size, 8);
  PutNumber(payload, plan.input_start, 8);
  PutNumber(payload, plan.output_start, 8);
  PutBytes(payload, plan.prefix);
  std::string bytes = Record(payload);
  journal.at = bytes.size();
  bytes.resize(bytes.size() + kReserve);
  host::IoError err = host::Write(journal.file, bytes.data(), bytes.size());
  if (err == host::IoError::None) err = host::Flush(journal.file);
  if (err == host::IoError::None) host::FlushDirectoryOf(path);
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

bool ReadJournal(Journal& journal, RewritePlan& plan, std::vector<RewriteStep>& steps) {
  steps.clear();
  uint64_t size = 0;
  if (host::Size(journal.file, size) != host::IoError::None) return false;
  std::string bytes(size, '\0');
  size_t got = 0;
  if (host::ReadAt(journal.file, 0, bytes.data(), bytes.size(), got) != host::IoError::None ||
      got != size) {
    return false;
  }
  uint64_t at = 0;
  std::string_view payload;
  if (!ReadRecord(bytes, at, payload) || payload.size() > kMaxPlan ||
      payload.substr(0, kMagic.size()) != kMagic) {
    return false;
  }
  Reader plan_reader{payload.substr(kMagic.size())};
  const uint64_t kind = plan_reader.Number(1);
  plan.target = plan_reader.Bytes();
  plan.identity = plan_reader.Bytes();
  plan.size = plan_reader.Number(8);
  plan.input_start = plan_reader.Number(8);
  plan.output_start = plan_reader.Number(8);
  plan.prefix = plan_reader.Bytes();
  if (plan_reader.bad || kind < 1 || kind > 3 || plan.input_start > plan.size ||
      plan.output_start > plan.size) {
    return false;
  }
  plan.kind = static_cast<RewriteKind>(kind);

  for (;;) {
    const uint64_t record_at = at;
    if (!ReadRecord(bytes, at, payload)) {
      at = record_at;
      break;
    }
    Reader r{payload};
    RewriteStep step;
    const uint64_t step_kind = r.Number(1);
    step.written = r.Number(8);
    step.read = r.Number(8);
    step.input_end = r.Number(8);
    step.end = r.Number(8);
    step.state = r.Bytes();
    step.bytes = r.Bytes();
    if (r.bad || step_kind < 1 || step_kind > 4) {
      at = record_at;
      break;
    }
    step.kind = static_cast<RewriteStep::Kind>(step_kind);
    steps.push_back(std::move(step));
  }
  journal.at = at;
  return true;
}

}  // namespace nv
