/*
 * Writes and reads the first record of a rewrite journal. OpeningRecord lays the fields out with
 * PutNumber and PutBytes and frames them with Record; ReadOpening checks marker, length and CRC
 * before it takes the same fields apart with PayloadReader. The two must keep the same field
 * order. Failures are returned as a result or kept in the reader's bad flag, so several fields can
 * be read before one test.
 */
#include "core/journal_opening.h"

#include <algorithm>
#include <array>

namespace nv {

namespace {

constexpr size_t kCheckBlock = 1 << 20;  // a long opening record is checked this much at a time

// A short read counts as failure, so on true the string holds exactly `length` bytes.
bool ReadExactly(host::File& file, uint64_t at, std::string& bytes, uint64_t length) {
  bytes.resize(length);
  size_t got = 0;
  return host::ReadAt(file, at, bytes.data(), bytes.size(), got) == host::IoError::None &&
         got == length;
}

bool PayloadMatches(host::File& file, uint64_t at, uint64_t length, uint32_t crc) {
  std::string block;
  uint32_t sum = 0;
  for (uint64_t done = 0; done < length;) {
    // A payload of 2.5 MiB is checked as 1, 1 and 0.5 MiB, each sum passed on to the next, so
    // memory stays at one block.
    const uint64_t part = std::min<uint64_t>(kCheckBlock, length - done);
    if (!ReadExactly(file, at + done, block, part)) return false;
    sum = Crc32(block, sum);
    done += part;
  }
  return sum == crc;
}

}  // namespace

uint32_t Crc32(std::string_view bytes, uint32_t crc) {
  // The table is built once, on the first call; C++ makes that initialisation wait if several
  // threads arrive together.
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  // Inverting on entry undoes the inversion on return, which is what lets a former result continue
  // the sum over the next block.
  crc ^= 0xFFFFFFFFu;
  for (const char b : bytes) crc = table[(crc ^ static_cast<unsigned char>(b)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

void PutNumber(std::string& out, uint64_t value, int bytes) {
  // Lowest byte first: 0x1234 in four bytes is written as 34 12 00 00. Higher bytes that do not
  // fit are dropped.
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
}

void PutBytes(std::string& out, std::string_view bytes) {
  PutNumber(out, bytes.size(), 8);
  out += bytes;
}

std::string Record(std::string_view payload) {
  std::string record;
  PutNumber(record, payload.size(), 4);
  PutNumber(record, Crc32(payload), 4);
  record += payload;
  return record;
}

uint64_t PayloadReader::Number(int bytes) {
  // A number that does not fit consumes nothing and yields 0; bad stays set, so the caller may
  // test it after the last field.
  if (rest.size() < static_cast<size_t>(bytes)) {
    bad = true;
    return 0;
  }
  uint64_t value = 0;
  // The byte is made unsigned and widened before the shift; a signed one would smear ones over the
  // higher bytes, and a 32-bit one could not shift by 56.
  for (int i = 0; i < bytes; ++i) value |= uint64_t{static_cast<unsigned char>(rest[i])} << (8 * i);
  rest.remove_prefix(bytes);
  return value;
}

std::string PayloadReader::Bytes() {
  const uint64_t n = Number(8);
  // The stored length is checked against what remains before anything is allocated, so a damaged
  // length cannot ask for a huge string.
  if (bad || n > rest.size()) {
    bad = true;
    return {};
  }
  std::string bytes(rest.substr(0, n));
  rest.remove_prefix(n);
  return bytes;
}

std::string OpeningRecord(const JournalOpening& opening) {
  std::string payload(kJournalMarker);
  payload += static_cast<char>(opening.kind);
  PutBytes(payload, opening.target);
  PutBytes(payload, opening.identity);
  PutNumber(payload, opening.size, 8);
  PutNumber(payload, opening.input_start, 8);
  PutNumber(payload, opening.output_start, 8);
  PutNumber(payload, opening.prefix_size, 8);
  return Record(payload);
}

OpeningRead ReadOpening(host::File& journal, JournalOpening& opening) {
  opening = {};
  uint64_t size = 0;
  std::string head;
  // The file must hold the head and a marker, which also keeps the later size - kRecordHead from
  // wrapping.
  if (host::Size(journal, size) != host::IoError::None ||
      size < kRecordHead + kJournalMarker.size() ||
      !ReadExactly(journal, 0, head, kRecordHead + kJournalMarker.size())) {
    return OpeningRead::NoJournal;
  }
  const std::string_view marker = std::string_view(head).substr(kRecordHead);
  if (marker != kJournalMarker && marker != kFirstJournalMarker) return OpeningRead::NoJournal;
  opening.first_format = marker == kFirstJournalMarker;

  PayloadReader framing{head};
  const uint64_t length = framing.Number(4);
  const auto crc = static_cast<uint32_t>(framing.Number(4));
  // The length comes from the file and is not yet proven by the CRC, so it is bounded first by the
  // file and, in the present format, by kMaxOpening.
  if (length > size - kRecordHead || (!opening.first_format && length > kMaxOpening)) {
    return OpeningRead::Damaged;
  }
  // The first format's record ends with the prefix, which may be long: its fields are taken
  // from its start, and the whole record is checked in pieces.
  std::string payload;
  if (!ReadExactly(journal, kRecordHead, payload, std::min(length, kMaxOpening)) ||
      !PayloadMatches(journal, kRecordHead, length, crc)) {
    return OpeningRead::Damaged;
  }
  // Both markers have the same length, so one offset serves both formats.
  PayloadReader fields{std::string_view(payload).substr(kJournalMarker.size())};
  opening.kind = static_cast<uint8_t>(fields.Number(1));
  opening.target = fields.Bytes();
  opening.identity = fields.Bytes();
  opening.size = fields.Number(8);
  opening.input_start = fields.Number(8);
  opening.output_start = fields.Number(8);
  opening.prefix_size = fields.Number(8);
  opening.end = kRecordHead + length;
  if (opening.first_format) {
    // What has been consumed, marker included, gives the prefix's place. With a 10-byte target and
    // a 4-byte identity that is 27 + 1 + 18 + 12 + 32 = 90, so the prefix begins at 98.
    opening.prefix_at = kRecordHead + (payload.size() - fields.rest.size());
    if (opening.prefix_at + opening.prefix_size != opening.end) fields.bad = true;
  } else if (!fields.rest.empty()) {
    // In the present format the prefix is stored in later records, so bytes left over here mean
    // damage.
    fields.bad = true;
  }
  // A matching CRC does not make the values sensible: the kind must be 1 to 3, and both starts may
  // equal the size but not pass it.
  if (fields.bad || opening.kind < 1 || opening.kind > 3 || opening.input_start > opening.size ||
      opening.output_start > opening.size) {
    return OpeningRead::Damaged;
  }
  return OpeningRead::Read;
}

}  // namespace nv
