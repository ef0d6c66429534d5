/*
 * Builds and reads the opening record of a rewrite journal, along with the number, byte-string and
 * CRC framing it is made of. Writing appends the fields to a payload, which is then given its
 * length and checksum. Reading goes the other way: the marker settles the format, the checksum is
 * verified over the whole payload, and only then are the fields taken from the front. A field that
 * fails to parse sets a flag on the reader, which is tested once at the end.
 */
#include "core/journal_opening.h"

#include <algorithm>
#include <array>

namespace nv {

namespace {

constexpr size_t kCheckBlock = 1 << 20;  // a long opening record is checked this much at a time

// A read that ends short counts as a failure, as an error does. The buffer is sized before the
// read, so callers bound `length` first.
bool ReadExactly(host::File& file, uint64_t at, std::string& bytes, uint64_t length) {
  bytes.resize(length);
  size_t got = 0;
  return host::ReadAt(file, at, bytes.data(), bytes.size(), got) == host::IoError::None &&
         got == length;
}

// Carries the CRC from block to block, so a long payload never has to be in memory whole.
bool PayloadMatches(host::File& file, uint64_t at, uint64_t length, uint32_t crc) {
  std::string block;
  uint32_t sum = 0;
  for (uint64_t done = 0; done < length;) {
    const uint64_t part = std::min<uint64_t>(kCheckBlock, length - done);
    if (!ReadExactly(file, at + done, block, part)) return false;
    sum = Crc32(block, sum);
    done += part;
  }
  return sum == crc;
}

}  // namespace

// The inversion at the end is undone by the one at the start of the next call, so a result passed
// back as `crc` continues the sum: Crc32(b, Crc32(a)) equals the CRC of a followed by b.
uint32_t Crc32(std::string_view bytes, uint32_t crc) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  crc ^= 0xFFFFFFFFu;
  for (const char b : bytes) crc = table[(crc ^ static_cast<unsigned char>(b)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Low byte first whatever the machine's order: 0x0102 in four bytes gives 02 01 00 00. Higher
// bytes that do not fit are dropped silently.
void PutNumber(std::string& out, uint64_t value, int bytes) {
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

// A short read takes nothing and returns 0; `bad` is never cleared here, so a caller may read a
// run of fields and test it once.
uint64_t PayloadReader::Number(int bytes) {
  if (rest.size() < static_cast<size_t>(bytes)) {
    bad = true;
    return 0;
  }
  uint64_t value = 0;
  // Without the unsigned cast, a byte from 0x80 up could sign-extend and set all the bits above
  // it.
  for (int i = 0; i < bytes; ++i) value |= uint64_t{static_cast<unsigned char>(rest[i])} << (8 * i);
  rest.remove_prefix(bytes);
  return value;
}

std::string PayloadReader::Bytes() {
  const uint64_t n = Number(8);
  // The length is held against what remains before anything is copied, so a damaged one cannot ask
  // for a huge string.
  if (bad || n > rest.size()) {
    bad = true;
    return {};
  }
  std::string bytes(rest.substr(0, n));
  rest.remove_prefix(n);
  return bytes;
}

void PutCheck(std::string& out, const LogCheck& check) {
  PutNumber(out, check.new_from, 8);
  PutNumber(out, check.new_to, 8);
  PutNumber(out, check.old_from, 8);
  PutNumber(out, check.old_to, 8);
  PutNumber(out, check.crc, 4);
}

LogCheck ReadCheck(PayloadReader& reader) {
  LogCheck check;
  check.new_from = reader.Number(8);
  check.new_to = reader.Number(8);
  check.old_from = reader.Number(8);
  check.old_to = reader.Number(8);
  check.crc = static_cast<uint32_t>(reader.Number(4));
  // An empty range, both ends equal, is accepted; only a reversed one is bad.
  if (check.new_from > check.new_to || check.old_from > check.old_to) reader.bad = true;
  return check;
}

// The field order must stay in step with ReadOpening. Of the prefix only its size goes in.
std::string OpeningRecord(const RewritePlan& plan, const LogCheck& check) {
  std::string payload(kJournalMarker);
  payload += static_cast<char>(plan.kind);
  PutBytes(payload, plan.target);
  PutNumber(payload, plan.size, 8);
  PutNumber(payload, plan.input_start, 8);
  PutNumber(payload, plan.output_start, 8);
  PutNumber(payload, plan.prefix.size(), 8);
  PutCheck(payload, check);
  return Record(payload);
}

bool IsBareName(std::string_view name) {
  // The explicit length 4 keeps the NUL in the set, which would otherwise end the literal.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

OpeningRead ReadOpening(host::File& journal, JournalOpening& opening, bool former) {
  opening = {};
  uint64_t size = 0;
  std::string head;
  // Under a current name nothing but a whole journal of this format was ever put.
  const OpeningRead no_journal = former ? OpeningRead::NoJournal : OpeningRead::Damaged;
  if (host::Size(journal, size) != host::IoError::None ||
      size < kRecordHead + kJournalMarker.size() ||
      !ReadExactly(journal, 0, head, kRecordHead + kJournalMarker.size())) {
    return no_journal;
  }
  // The three markers are equally long, so one read of the head serves every format.
  const std::string_view marker = std::string_view(head).substr(kRecordHead);
  if (marker == kFirstJournalMarker && former) {
    opening.format = 1;
  } else if (marker == kSecondJournalMarker && former) {
    opening.format = 2;
  } else if (marker != kJournalMarker || former) {
    return no_journal;
  }

  PayloadReader framing{head};
  const uint64_t length = framing.Number(4);
  const auto crc = static_cast<uint32_t>(framing.Number(4));
  // The size test above ensures that this subtraction cannot wrap.
  if (length > size - kRecordHead || (opening.format != 1 && length > kMaxOpening)) {
    return OpeningRead::Damaged;
  }
  // The first format's record ends with the prefix, which may be long: its fields are taken
  // from its start, and the whole record is checked in pieces.
  std::string payload;
  if (!ReadExactly(journal, kRecordHead, payload, std::min(length, kMaxOpening)) ||
      !PayloadMatches(journal, kRecordHead, length, crc)) {
    return OpeningRead::Damaged;
  }
  PayloadReader fields{std::string_view(payload).substr(kJournalMarker.size())};
  RewritePlan& plan = opening.plan;
  const auto kind = fields.Number(1);
  plan.kind = static_cast<RewriteKind>(kind);
  plan.target = fields.Bytes();
  if (opening.format != 3) opening.identity = fields.Bytes();
  plan.size = fields.Number(8);
  plan.input_start = fields.Number(8);
  plan.output_start = fields.Number(8);
  opening.prefix_size = fields.Number(8);
  if (opening.format == 3) opening.check = ReadCheck(fields);
  opening.end = kRecordHead + length;
  if (opening.format == 1) {
    // What the reader has consumed gives the prefix's place, even when `payload` holds only the
    // record's first kMaxOpening bytes: 100 bytes consumed put it at 8 + 100 = 108.
    opening.prefix_at = kRecordHead + (payload.size() - fields.rest.size());
    if (opening.prefix_at + opening.prefix_size != opening.end) fields.bad = true;
  } else if (!fields.rest.empty()) {
    fields.bad = true;
  }
  // `opening` is already filled in by now, so its fields count only when the result is Read.
  if (fields.bad || kind < 1 || kind > 3 || plan.input_start > plan.size ||
      plan.output_start > plan.size || (opening.format == 3 && !IsBareName(plan.target))) {
    return OpeningRead::Damaged;
  }
  return OpeningRead::Read;
}

}  // namespace nv
