#include "core/rewrite_mark.h"

#include <chrono>

#include "core/journal_opening.h"  // Crc32, PutNumber, PayloadReader
#include "core/text.h"
#include "core/work_files.h"

namespace nv {

namespace {

constexpr size_t kRecord = 128;
constexpr size_t kNameKept = kRecord - 17;

std::string MarksPath(const std::string& path) {
  return host::JoinPath(DirectoryOf(path), kRewriteMarksName);
}

// The record's bytes after its CRC, which tell whose it is: the name's CRC, length and start.
std::string NameKey(const std::string& path) {
  const std::string name = Upper(NameOf(path));
  std::string key;
  PutNumber(key, Crc32(name), 4);
  const std::string kept = name.substr(0, kNameKept);
  key += static_cast<char>(kept.size());
  key += kept;
  key.resize(kRecord - 12, '\0');
  return key;
}

struct Marks {
  std::string bytes;
  bool whole = true;  // every record reads as one
};

host::IoError ReadMarks(host::File& file, Marks& marks) {
  uint64_t size = 0;
  if (auto err = host::Size(file, size); err != host::IoError::None) return err;
  marks.bytes.resize(static_cast<size_t>(size));
  size_t got = 0;
  if (auto err = host::ReadAt(file, 0, marks.bytes.data(), marks.bytes.size(), got);
      err != host::IoError::None) {
    return err;
  }
  marks.bytes.resize(got);
  marks.whole = got % kRecord == 0;
  for (size_t at = 0; at + kRecord <= got; at += kRecord) {
    PayloadReader crc{std::string_view(marks.bytes).substr(at, 4)};
    if (crc.Number(4) != Crc32(std::string_view(marks.bytes).substr(at + 4, kRecord - 4))) {
      marks.whole = false;
    }
  }
  return host::IoError::None;
}

// Where the record of `key` lies in `marks`, or its end when it has none.
size_t RecordOf(const Marks& marks, const std::string& key) {
  size_t at = 0;
  for (; at + kRecord <= marks.bytes.size(); at += kRecord) {
    if (std::string_view(marks.bytes).substr(at + 12, key.size()) == key) return at;
  }
  return at;
}

uint64_t MarkAt(const Marks& marks, size_t at) {
  PayloadReader value{std::string_view(marks.bytes).substr(at + 4, 8)};
  return value.Number(8);
}

}  // namespace

RewriteMark ReadRewriteMark(const std::string& path) {
  host::File file;
  const host::IoError opened = host::Open(MarksPath(path), host::OpenMode::Read, file);
  if (opened == host::IoError::FileNotFound) return {};  // nothing rewritten in the directory
  Marks marks;
  if (opened != host::IoError::None || ReadMarks(file, marks) != host::IoError::None ||
      !marks.whole) {
    return {0, false};
  }
  const size_t at = RecordOf(marks, NameKey(path));
  return {at < marks.bytes.size() ? MarkAt(marks, at) : 0, true};
}

host::IoError MarkRewrite(const std::string& path) {
  host::File file;
  if (auto err = host::Open(MarksPath(path), host::OpenMode::ReadWrite, file);
      err != host::IoError::None) {
    return err;
  }
  if (auto err = host::LockWholeWaiting(file); err != host::IoError::None) return err;
  Marks marks;
  if (auto err = ReadMarks(file, marks); err != host::IoError::None) return err;
  const std::string key = NameKey(path);
  // A record cut short by a kill is written over; a new one starts from the clock, so a record
  // lost to damage never gives its file a mark it had before.
  const size_t at = std::min(RecordOf(marks, key), marks.bytes.size() / kRecord * kRecord);
  const uint64_t now =
      static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count());
  const uint64_t mark = at < marks.bytes.size() ? MarkAt(marks, at) + 1 : now | 1;
  std::string body;
  PutNumber(body, mark, 8);
  body += key;
  std::string record;
  PutNumber(record, Crc32(body), 4);
  record += body;
  if (auto err = host::WriteAt(file, at, record.data(), record.size());
      err != host::IoError::None) {
    return err;
  }
  return host::Flush(file);
}

}  // namespace nv
