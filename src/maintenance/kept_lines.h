// The trimmed copy of a log, from its cutoff line on: every line as the program reads it (ending
// at LF, a CR right before the LF not part of it), followed by CR LF. Only the log's last line
// may be left out, when it is blank and the log is an activity log.
//
// The bytes arrive in blocks of any size and mostly pass through untouched: a log the BBS wrote
// with CR LF is copied as it is, and only a LF without its CR, or a last line without a line end,
// changes the bytes. What might still turn out to be a blank last line is held back as a count of
// spaces, so memory stays bounded whatever the log holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace nv {

// Where the copy's bytes go.
struct Output {
  virtual ~Output() = default;
  virtual host::IoError Put(std::string_view bytes) = 0;
};

enum class LastLine {
  DropBlank,  // activity logs: a blank last line is not copied
  Keep,       // the server log: the last line is copied, blank or not
};

struct KeptLines {
  KeptLines(LastLine rule, Output& out) : rule_(rule), out_(out) {}

  // The next bytes of the log; the first call starts at the beginning of a line.
  host::IoError Feed(std::string_view bytes);
  // The log has ended: what was held back goes out as the last line asks.
  host::IoError Finish();

  // What the bytes fed so far leave in hand, so that a rewrite stopped between two Feeds can go
  // on in another run as if it had never stopped.
  std::string SaveState() const;
  // False when `state` is not one SaveState gave.
  bool RestoreState(std::string_view state);

 private:
  // Passes on bytes[from, to), which lie inside lines known not to be blank, giving each LF
  // without a CR before it its CR.
  host::IoError PutFixed(std::string_view bytes, size_t from, size_t to);
  host::IoError PutHeld(bool line_ended);
  size_t FeedBlank(std::string_view bytes, size_t at, host::IoError& err);
  size_t FeedLine(std::string_view bytes, size_t at, host::IoError& err);

  LastLine rule_;
  Output& out_;
  char before_ = '\n';    // the last byte fed, for a LF at the start of the next block
  bool in_line_ = false;  // inside a line known not to be blank
  // The line in hand so far is `spaces_` spaces, then a CR when `cr_`, and is not passed on yet.
  size_t spaces_ = 0;
  bool cr_ = false;
  bool held_ = false;        // spaces_ / cr_ describe a line begun and not passed on
  bool held_ended_ = false;  // ... and that line is blank and ended by its LF
};

}  // namespace nv
