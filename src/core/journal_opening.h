// The opening record of a rewrite journal: what tells a journal from a stray file, and which
// log it concerns. Every reader of a log looks at it; the rewrite itself builds on it.
//
// A journal is a chain of records, each
//   u32 length of the payload, u32 CRC-32 of the payload, payload
// with every number little-endian. The opening record's payload is
//   marker "NVTALLY REWRITE JOURNAL 3\r\n", u8 kind, bytes target,
//   u64 size, u64 input_start, u64 output_start, u64 prefix_size, check
// where "bytes" is a u64 length and that many bytes, and "check" is
//   u64 new_from, u64 new_to, u64 old_from, u64 old_to, u32 CRC-32
// of the log's bytes [new_from, new_to) followed by its bytes [old_from, old_to): the end of the
// new content so far and the first of the old bytes that a run going on from the record reads.
// The target is the log's bare name, in the journal's own directory, so a directory moved or
// copied with its journal finishes its own log and no other; its bytes, as the check finds
// them, decide whether the journal still fits it. The new bytes of the plan (the prefix) follow
// in records of at most kPrefixRecord bytes each, then the rewrite's steps, each
//   u8 kind, u64 written, u64 read, u64 input_end, u64 end, bytes state, bytes bytes, check
// (maintenance/rewrite_journal.h says what they mean), then zero bytes to the journal's end.
//
// Earlier formats lie only under the former journal names (work_files.h): the second named its
// log by the path the program used and by its identity (host::Identity) in place of the check
// (bytes identity after the target; its steps end before the check),
// and the first held the prefix as the last field of the opening record itself (bytes prefix,
// in place of u64 prefix_size). An upgrade may find one left on the disk, so both are still
// read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace nv {

inline constexpr std::string_view kJournalMarker = "NVTALLY REWRITE JOURNAL 3\r\n";
inline constexpr std::string_view kSecondJournalMarker = "NVTALLY REWRITE JOURNAL 2\r\n";
inline constexpr std::string_view kFirstJournalMarker = "NVTALLY REWRITE JOURNAL 1\r\n";
inline constexpr uint64_t kPrefixRecord = 1 << 20;
// An opening record of the later formats is never longer: a path and an identity.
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

enum class RewriteKind : uint8_t {
  TrimActivityLog = 1,  // the kept lines of an activity log
  TrimServerLog = 2,    // the kept lines of the server log
  Splice = 3,           // new bytes, then the old bytes from input_start on
};

// What a rewrite is to do: the file's new content is its first `output_start` bytes as they are,
// then `prefix`, then what is made of the old bytes from `input_start` to `size`.
struct RewritePlan {
  RewriteKind kind = RewriteKind::Splice;
  std::string target;  // the file's bare name, in the journal's directory
  uint64_t size = 0;   // the file's size when the rewrite began
  uint64_t input_start = 0;
  uint64_t output_start = 0;
  std::string prefix;  // given to CreateJournal; a journal read back holds it in its pieces
};

// Bytes of the log that a record vouches for, as described above.
struct LogCheck {
  uint64_t new_from = 0, new_to = 0, old_from = 0, old_to = 0;
  uint32_t crc = 0;
};
void PutCheck(std::string& out, const LogCheck& check);
LogCheck ReadCheck(PayloadReader& reader);

struct JournalOpening {
  int format = 3;
  RewritePlan plan;      // its prefix stays empty: the prefix's records follow the opening
  std::string identity;  // the second and first formats: host::Identity of the log
  LogCheck check;        // this format: what a run going on from the opening relies on
  uint64_t prefix_size = 0;
  uint64_t prefix_at = 0;  // first format: where the prefix lies in the journal file
  uint64_t end = 0;        // where the record after the opening begins
};

// The opening record of a journal of this format.
std::string OpeningRecord(const RewritePlan& plan, const LogCheck& check);

enum class OpeningRead {
  NoJournal,  // the file does not begin with a journal's marker of a format its name may hold
  Damaged,    // it does, but its opening record cannot be read
  Read,
};
// Reads the opening record, in pieces of bounded size however long it is. Under a former name
// (`former`) a journal of the first or second format is read; under a current one, only this
// format, and anything else there is damage: no other file ever had that name.
OpeningRead ReadOpening(host::File& journal, JournalOpening& opening, bool former);

// A name with no directory in it, as the target of this format must be.
bool IsBareName(std::string_view name);

}  // namespace nv
