// The opening record of a rewrite journal: what tells a journal from a stray file, and which
// log it concerns. Every reader of a log looks at it; the rewrite itself builds on it.
//
// A journal is a chain of records, each
//   u32 length of the payload, u32 CRC-32 of the payload, payload
// with every number little-endian. The opening record's payload is
//   marker "NVTALLY REWRITE JOURNAL 2\r\n", u8 kind, bytes target, bytes identity,
//   u64 size, u64 input_start, u64 output_start, u64 prefix_size
// where "bytes" is a u64 length and that many bytes. The new bytes of the plan (the prefix)
// follow in records of at most kPrefixRecord bytes each, then the rewrite's steps.
//
// Journals of the first format ("NVTALLY REWRITE JOURNAL 1\r\n") held the prefix as the last
// field of the opening record itself (bytes prefix, in place of u64 prefix_size); an upgrade
// may find one left on the disk, so it is still read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace nv {

inline constexpr std::string_view kJournalMarker = "NVTALLY REWRITE JOURNAL 2\r\n";
inline constexpr std::string_view kFirstJournalMarker = "NVTALLY REWRITE JOURNAL 1\r\n";
inline constexpr uint64_t kPrefixRecord = 1 << 20;
// An opening record of this format is never longer: a path and an identity.
inline constexpr uint64_t kMaxOpening = 64 << 10;
inline constexpr uint64_t kRecordHead = 8;  // length and CRC

// Record framing, shared by every record of a journal.
uint32_t Crc32(std::string_view bytes, uint32_t crc = 0);  // `crc` of the bytes before
void PutNumber(std::string& out, uint64_t value, int bytes);
void PutBytes(std::string& out, std::string_view bytes);
std::string Record(std::string_view payload);

// Takes a payload apart from the front; any read past its end makes it bad.
struct PayloadReader {
  std::string_view rest;
  bool bad = false;
  uint64_t Number(int bytes);
  std::string Bytes();
};

// A part of the journal file: where the prefix's bytes lie in it.
struct JournalPiece {
  uint64_t at = 0;
  uint64_t length = 0;
};

struct JournalOpening {
  bool first_format = false;
  uint8_t kind = 0;      // RewriteKind
  std::string target;    // the log, as the program names it
  std::string identity;  // host::Identity of the log when the rewrite began
  uint64_t size = 0;
  uint64_t input_start = 0;
  uint64_t output_start = 0;
  uint64_t prefix_size = 0;
  uint64_t prefix_at = 0;  // first format: where the prefix lies in the journal file
  uint64_t end = 0;        // where the record after the opening begins
};

// The opening record of a journal of this format.
std::string OpeningRecord(const JournalOpening& opening);

enum class OpeningRead {
  NoJournal,  // the file does not begin with a journal's marker
  Damaged,    // it does, but its opening record cannot be read
  Read,
};
// Reads the opening record, in pieces of bounded size however long it is.
OpeningRead ReadOpening(host::File& journal, JournalOpening& opening);

}  // namespace nv
