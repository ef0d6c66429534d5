// The mark a rewrite in place leaves on its file. A trim or an editor's save changes a log's
// bytes anywhere, while its length may stay or even grow as if lines had been appended; a reader
// that keeps what it read of a log (the follower, and any reader that goes on from where it
// stopped) cannot tell that from the bytes. So every rewrite the program makes, and the start
// that finishes one, changes the file's mark under the file's lock before it changes a byte,
// and a reader that finds the mark changed reads the file afresh. Any process can test the mark
// at any later time: it lies on the disk, in kRewriteMarksName beside the file.
//
// A writer outside the program that edits a log in place leaves no mark: such a change is seen
// only as far as the bytes show it.
//
// The marks file is a run of 128-byte records, one per file of its directory ever rewritten:
//   u32 CRC-32 of the record's other 124 bytes, u64 mark, u32 CRC-32 of the file's upper-cased
//   name, u8 length of the name kept, then the name's first 111 bytes, zero-padded.
// A record is changed only under the marks file's own lock, but read without any lock, so a
// reader may find one half written: the marks are then unknown, which reads as changed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host.h"

namespace nv {

struct RewriteMark {
  uint64_t value = 0;  // 0: the file was never rewritten since it got a record
  bool known = true;   // false: the marks could not be read
};

// Whether the file is the same as when `before` was taken, as far as rewrites go.
inline bool NotRewrittenSince(const RewriteMark& before, const RewriteMark& now) {
  return before.known && now.known && before.value == now.value;
}

// The mark of the file at `path`, taken while one holds its lock or while none can rewrite it.
RewriteMark ReadRewriteMark(const std::string& path);

// Changes the mark of the file at `path`, whose lock the caller holds. A new mark is never one
// the file had before, even when its record is lost.
host::IoError MarkRewrite(const std::string& path);

}  // namespace nv
