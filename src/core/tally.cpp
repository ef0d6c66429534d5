/*
 * Keeps the day's counts per caller and per door as fixed-length records, with a mirror in memory
 * between the scan and the files. A find opens its file on first use, looks the name up in the
 * mirror and loads the record it finds or appends. The caller of these functions changes that
 * loaded record, a write-back encodes it into the mirror, and a file write sends the changed span
 * to disk. A tally holds one loaded record of each kind, so the write-back has to come before the
 * next find of that kind. A tally kept in memory takes the same path but never opens a file.
 */
#include "core/tally.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "core/text.h"
#include "core/work_files.h"

namespace nv {

namespace {

// The detour through uint16_t keeps the bit pattern of a negative count. 300 (0x012C) is stored as
// 2C 01, and -1 as FF FF.
void PutCount(char* out, int16_t value) {
  const auto u = static_cast<uint16_t>(value);
  out[0] = static_cast<char>(u & 0xFF);
  out[1] = static_cast<char>(u >> 8);
}

// `text` cut or blank-filled to `width`, at `out`.
void PutText(char* out, std::string_view text, size_t width) {
  const size_t n = std::min(text.size(), width);
  std::memcpy(out, text.data(), n);
  std::memset(out + n, ' ', width - n);
}

// The bytes are widened as unsigned, because a negative char would spread its sign bits over the
// other half. The bytes must reach to offset + 1; the decoders make sure of that by padding short
// input first.
int16_t GetCount(std::string_view bytes, size_t offset) {
  const auto lo = static_cast<unsigned char>(bytes[offset]);
  const auto hi = static_cast<unsigned char>(bytes[offset + 1]);
  return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
}

std::string Padded(std::string_view bytes, size_t length) {
  std::string out(bytes.substr(0, length));
  out.resize(length, '\0');
  return out;
}

// Trim takes off blanks only, so a name filled with zero bytes keeps them in its key. Callers
// match whatever their case, while door names that differ in case are separate doors.
std::string CallerKey(std::string_view name) { return Upper(Trim(name)); }
std::string DoorKey(std::string_view name) { return std::string(Trim(name)); }

// The records of an open file, in one read (see ReadTallyFile).
host::IoError ReadRecords(host::File& file, size_t length, std::string& records) {
  records.clear();
  uint64_t size = 0;
  host::IoError err = host::Size(file, size);
  if (err != host::IoError::None) return err;
  const std::optional<int> count = RecordCount(size, length);
  if (!count) return host::IoError::Other;
  // The buffer is sized by the rounded count and zeroed first, so it can be longer than the file:
  // 39 bytes of doors make 2 records or 52 bytes, and the last 13 stay zero. Where the count is
  // rounded down, the odd bytes at the end are not read.
  records.assign(static_cast<size_t>(*count) * length, '\0');
  size_t got = 0;
  err = host::ReadAt(file, 0, records.data(), records.size(), got);
  if (err != host::IoError::None) records.clear();
  return err;
}

// Opens the file and mirrors its records, unless it is open already.
host::IoError OpenRecordFile(RecordFile& rf, const std::string& log_path, const char* name,
                             size_t length, std::string (*key_of)(std::string_view)) {
  // A tally in memory counts as open; without that test its records would be cleared here and a
  // file opened.
  if (rf.file.IsOpen() || rf.in_memory) return host::IoError::None;
  rf.records.clear();
  rf.first_with.clear();
  host::IoError err =
      host::Open(host::JoinPath(log_path, name), host::OpenMode::ReadWrite, rf.file);
  if (err != host::IoError::None) return err;
  std::string bytes;
  if ((err = ReadRecords(rf.file, length, bytes)) != host::IoError::None) {
    // An open file is the sign that the mirror is complete. Left open after a failed read, it
    // would make the next find succeed on an empty mirror.
    host::Close(rf.file);
    return err;
  }
  ForEachRecordOf(bytes, length, [&rf, key_of](std::string_view record) {
    rf.records.emplace_back(record);
    // The name fills the first 24 bytes of both layouts, so one key rule serves both. The size
    // after the insertion is the record number from 1, and try_emplace lets the first of several
    // records with the same key win.
    rf.first_with.try_emplace(key_of(record.substr(0, 24)), static_cast<int>(rf.records.size()));
  });
  return host::IoError::None;
}

// The span is half open and equal ends mean that it is empty. Changes at 3 and 7 widen it to 3..8,
// so 4 to 6 are written along with them.
void MarkChanged(RecordFile& rf, size_t i) {
  if (rf.in_memory) return;
  if (rf.changed_from == rf.changed_to) {
    rf.changed_from = i;
    rf.changed_to = i + 1;
    return;
  }
  rf.changed_from = std::min(rf.changed_from, i);
  rf.changed_to = std::max(rf.changed_to, i + 1);
}

void Append(RecordFile& rf, const std::string& bytes, std::string key, int& index) {
  const int n = static_cast<int>(rf.records.size());
  if (n >= kMaxRecords) {
    // Index 0 means that no record is loaded, and WriteBack passes over it, so counts gathered for
    // this name are dropped.
    index = 0;  // full: counting on would overwrite another record
    return;
  }
  rf.records.push_back(bytes);
  rf.first_with.try_emplace(std::move(key), n + 1);
  MarkChanged(rf, static_cast<size_t>(n));
  index = n + 1;
}

// The loaded record's bytes go into the mirror in place.
template <typename Record>
void WriteBack(RecordFile& rf, int index, const Record& record) {
  // The index outlives the closing of the file, which empties the mirror; the test for an open
  // file keeps an old index from reaching into an empty vector. The look-up keys are not renewed
  // here, so the name in a loaded record must stay as it was found.
  if (index < 1 || !(rf.file.IsOpen() || rf.in_memory)) return;
  const auto i = static_cast<size_t>(index - 1);
  if constexpr (std::is_same_v<Record, CallerRecord>) {
    EncodeCaller(record, rf.records[i]);
  } else {
    EncodeDoor(record, rf.records[i]);
  }
  MarkChanged(rf, i);
}

// The changed span in one write. The span is cleared before the write is tried: a failure is
// reported once, by whoever asked for the write, and never retried behind its back.
host::IoError WriteChanges(RecordFile& rf, size_t length) {
  if (rf.changed_from == rf.changed_to || !rf.file.IsOpen()) return host::IoError::None;
  const size_t from = rf.changed_from, to = rf.changed_to;
  rf.changed_from = rf.changed_to = 0;
  std::string bytes;
  bytes.reserve((to - from) * length);
  for (size_t i = from; i < to; ++i) bytes += rf.records[i];
  // For callers, a span of 3..8 puts 5 * 67 = 335 bytes at byte 3 * 67 = 201.
  return host::WriteAt(rf.file, static_cast<uint64_t>(from) * length, bytes.data(), bytes.size());
}

void CloseRecordFile(RecordFile& rf, size_t length) {
  if (rf.in_memory) return;  // the records are the tally itself
  // A scan writes both files and reports a failure however it ends, so this write finds nothing
  // left to do after one.
  host::Ignore(WriteChanges(rf, length));
  host::Close(rf.file);
  // The mirror holds only while the file is open, so it is dropped here and the next find reads
  // the file again.
  rf.records.clear();
  rf.first_with.clear();
}

}  // namespace

std::string FixedText(std::string_view text, size_t width) {
  return PadRight(text.substr(0, width), width);
}

std::string EncodeCaller(const CallerRecord& r) {
  std::string out;
  EncodeCaller(r, out);
  return out;
}

void EncodeCaller(const CallerRecord& r, std::string& out) {
  // Every one of the 67 bytes is overwritten below, so whatever `out` held before does not matter.
  out.resize(kCallerRecordLength);
  char* at = out.data();
  PutText(at, r.caller_name, 24);
  PutText(at + 24, r.calling_from, 24);
  PutText(at + 48, r.first_time, 5);
  at += 53;
  // The order of this list is the file's layout: seven counts of two bytes from 53 on, ending at
  // 67. DecodeCaller reads the same order by fixed offsets, so the two must change together.
  for (const int16_t v :
       {r.minutes, r.calls, r.doors, r.messages, r.downloads, r.uploads, r.client_flag}) {
    PutCount(at, v);
    at += 2;
  }
}

CallerRecord DecodeCaller(std::string_view raw) {
  CallerRecord r;
  DecodeCaller(raw, r);
  return r;
}

void DecodeCaller(std::string_view raw, CallerRecord& r) {
  // The padded copy has a name because `b` may point into it until the last field is read. It is
  // empty only when `raw` was long enough, since a padded record is never empty. Bytes past the
  // record length are ignored.
  const std::string padded =
      raw.size() < kCallerRecordLength ? Padded(raw, kCallerRecordLength) : "";
  const std::string_view b = padded.empty() ? raw : padded;
  r.caller_name.assign(b.substr(0, 24));
  r.calling_from.assign(b.substr(24, 24));
  r.first_time.assign(b.substr(48, 5));
  r.minutes = GetCount(b, 53);
  r.calls = GetCount(b, 55);
  r.doors = GetCount(b, 57);
  r.messages = GetCount(b, 59);
  r.downloads = GetCount(b, 61);
  r.uploads = GetCount(b, 63);
  r.client_flag = GetCount(b, 65);
}

std::string EncodeDoor(const DoorRecord& r) {
  std::string out;
  EncodeDoor(r, out);
  return out;
}

void EncodeDoor(const DoorRecord& r, std::string& out) {
  out.resize(kDoorRecordLength);
  PutText(out.data(), r.door_name, 24);
  PutCount(out.data() + 24, r.times_played);
}

DoorRecord DecodeDoor(std::string_view raw) {
  DoorRecord r;
  DecodeDoor(raw, r);
  return r;
}

void DecodeDoor(std::string_view raw, DoorRecord& r) {
  // A whole record, as every one in the tally's mirror is, needs no padded copy.
  const std::string padded = raw.size() < kDoorRecordLength ? Padded(raw, kDoorRecordLength) : "";
  const std::string_view bytes = padded.empty() ? raw : padded;
  r.door_name.assign(bytes.substr(0, 24));
  r.times_played = GetCount(bytes, 24);
}

std::optional<int> RecordCount(uint64_t size, size_t record_length) {
  const uint64_t whole = size / record_length;
  // The remainder is doubled to compare it with half a record without fractions. 13 bytes of doors
  // are a tie after 0 whole records and give 0; 65 bytes are a tie after 2 and give 2. A caller
  // record has an odd length and cannot tie: 101 bytes leave 34, doubled 68, above 67, and give 2.
  const uint64_t rest2 = (size % record_length) * 2;
  uint64_t count = whole;
  if (rest2 > record_length || (rest2 == record_length && whole % 2 == 1)) ++count;
  // The limit is tested in 64 bits, before the cast to int could cut off a huge count.
  if (count > static_cast<uint64_t>(kMaxRecords)) return std::nullopt;
  return static_cast<int>(count);
}

host::IoError FindOrAddCaller(TallyState& t, const std::string& log_path,
                              std::string_view parsed_name, std::string_view parsed_from,
                              std::string_view parsed_time) {
  // Cleared before anything can fail, so that after an error a write-back does nothing instead of
  // changing the record loaded earlier.
  t.caller_index = 0;
  host::IoError err =
      OpenRecordFile(t.caller_file, log_path, kCallerFileName, kCallerRecordLength, CallerKey);
  if (err != host::IoError::None) return err;
  std::string key = CallerKey(parsed_name);
  if (const auto it = t.caller_file.first_with.find(key); it != t.caller_file.first_with.end()) {
    // A known caller keeps the place and first time already stored; the parsed ones are used for a
    // new record only.
    DecodeCaller(t.caller_file.records[static_cast<size_t>(it->second - 1)], t.caller);
    t.caller_index = it->second;
    return host::IoError::None;
  }
  CallerRecord fresh;
  fresh.caller_name = FixedText(key, 24);
  fresh.calling_from = FixedText(Upper(Trim(parsed_from)), 24);
  fresh.first_time = FixedText(Upper(Trim(parsed_time)), 5);
  // The new record is loaded even when the file is full, but then with index 0.
  t.caller = fresh;
  // The mirror's key is that of the stored, cut name, as a later search would see it.
  Append(t.caller_file, EncodeCaller(fresh), CallerKey(fresh.caller_name), t.caller_index);
  return host::IoError::None;
}

host::IoError FindOrAddDoor(TallyState& t, const std::string& log_path,
                            std::string_view parsed_door) {
  t.door_index = 0;
  host::IoError err =
      OpenRecordFile(t.door_file, log_path, kDoorFileName, kDoorRecordLength, DoorKey);
  if (err != host::IoError::None) return err;
  if (const auto it = t.door_file.first_with.find(Trim(parsed_door));
      it != t.door_file.first_with.end()) {
    DecodeDoor(t.door_file.records[static_cast<size_t>(it->second - 1)], t.door);
    t.door_index = it->second;
    return host::IoError::None;
  }
  DoorRecord fresh;
  // The name is stored with its leading blanks, while its key is trimmed, so a later search finds
  // it with or without them.
  fresh.door_name = FixedText(parsed_door, 24);
  t.door = fresh;
  Append(t.door_file, EncodeDoor(fresh), DoorKey(fresh.door_name), t.door_index);
  return host::IoError::None;
}

void WriteCallerBack(TallyState& t) { WriteBack(t.caller_file, t.caller_index, t.caller); }

void WriteDoorBack(TallyState& t) { WriteBack(t.door_file, t.door_index, t.door); }

host::IoError WriteCallerFile(TallyState& t) {
  return WriteChanges(t.caller_file, kCallerRecordLength);
}

host::IoError WriteDoorFile(TallyState& t) { return WriteChanges(t.door_file, kDoorRecordLength); }

// Write errors are dropped on this path. Whoever needs to know of them calls WriteCallerFile and
// WriteDoorFile first.
void CloseEveryFile(TallyState& t) {
  CloseRecordFile(t.caller_file, kCallerRecordLength);
  CloseRecordFile(t.door_file, kDoorRecordLength);
}

// To be called before the first find: a file that is already open would no longer be written or
// closed by CloseRecordFile.
void KeepTallyInMemory(TallyState& t) {
  t.caller_file.in_memory = true;
  t.door_file.in_memory = true;
}

// Both flags are set together, so one answers for the two.
bool TallyInMemory(const TallyState& t) { return t.caller_file.in_memory; }

host::IoError ReadCallerTally(const TallyState& t, const std::string& log_path,
                              std::string& records) {
  if (!TallyInMemory(t)) {
    // This reads the file itself, so changes still waiting in the mirror show up only after
    // WriteCallerFile.
    return ReadTallyFile(log_path, kCallerFileName, kCallerRecordLength, records);
  }
  records.clear();
  for (const std::string& record : t.caller_file.records) records += record;
  return host::IoError::None;
}

void ClearTallyFiles(const std::string& log_path) {
  for (const char* name : {kCallerFileName, kDoorFileName}) {
    const std::string path = host::JoinPath(log_path, name);
    // A failed removal counts as done when the file does not exist.
    if (host::Remove(path) == host::IoError::None || !host::Exists(path)) continue;
    host::File file;  // not removable here, but perhaps writable: empty it instead
    // When that fails too, the scan's own writes to the file meet the failure and report it.
    host::Ignore(host::Open(path, host::OpenMode::Write, file));
  }
}

void DeleteTallyFiles(const std::string& log_path, bool conditional, int64_t tc_sum,
                      int64_t tg_sum) {
  // A tally file left behind is emptied by the next scan before it counts.
  if (!conditional || tc_sum > 0) host::Ignore(host::Remove(LogDir(log_path).CallerFile()));
  if (!conditional || tg_sum > 0) host::Ignore(host::Remove(LogDir(log_path).DoorFile()));
}

host::IoError ReadTallyFile(const std::string& log_path, const char* file_name,
                            size_t record_length, std::string& records) {
  records.clear();
  host::File file;
  const host::IoError err =
      host::Open(host::JoinPath(log_path, file_name), host::OpenMode::ReadWrite, file);
  if (err != host::IoError::None) return err;
  return ReadRecords(file, record_length, records);
}

// Each view points into `records`, so a callback that keeps a record must copy it, as
// OpenRecordFile does. The length must be above 0 or the loop would not advance; a shorter rest at
// the end is left out.
void ForEachRecordOf(std::string_view records, size_t record_length,
                     const std::function<void(std::string_view)>& each) {
  for (size_t at = 0; at + record_length <= records.size(); at += record_length) {
    each(records.substr(at, record_length));
  }
}

host::IoError ForEachRecord(const std::string& log_path, const char* file_name,
                            size_t record_length,
                            const std::function<void(std::string_view)>& each) {
  // The views handed over point into this local string and end with the call.
  std::string records;
  const host::IoError err = ReadTallyFile(log_path, file_name, record_length, records);
  if (err == host::IoError::None) ForEachRecordOf(records, record_length, each);
  return err;
}

}  // namespace nv
