// Reads a text file line by line without holding more than a block and the line in hand. A line
// ends at LF, with a CR right before it dropped (CR LF as the BBS writes, or LF alone); a CR
// anywhere else is part of the line. The last line needs no line end. A read failure ends the
// file where it happened and is kept in error().
//
// A line longer than kMaxLine is read as its first kMaxLine bytes, and the rest of it is passed
// over, so that memory stays bounded whatever a file holds (a log without any LF is one line).
// No log the BBS writes comes near it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace nv {

// Where a reading stops short of the file's end, and what it asks after each block it has read,
// with the place in the file that it has read to. A reading of a log without its lock stops where
// the log ended under the lock, and asks whether a rewrite has begun since: the answer may void
// the reading by throwing (LogWatch).
struct ReadBound {
  uint64_t end = UINT64_MAX;
  std::function<void(uint64_t read_to)> after_block;
};

struct LineReader {
  static constexpr size_t kMaxLine = 16 << 20;

  explicit LineReader(host::File& file);
  // Reads from byte `from` of the file on, whatever the file's position (each reader keeps its
  // own, so several may read one file at once: a follower resumes where it stopped, a search
  // hands its reader to the parse); positions stay counted from the file's start.
  LineReader(host::File& file, uint64_t from);
  // Reads from byte `from` up to bound.end at most, asking bound.after_block after each block.
  LineReader(host::File& file, uint64_t from, ReadBound bound);

  // The next line; the view stays valid until the next call. False at the end of the file.
  bool ReadLine(std::string_view& line);

  // Passes over lines until one that contains `part`, and returns it as ReadLine does. False at
  // the end of the file, with every line passed over.
  bool SkipToLineContaining(std::string_view part, std::string_view& line);

  // One field of a list: blanks before it skipped, ending at a comma or at the end of its line.
  bool ReadField(std::string& field);

  // True when no line is left.
  bool AtEnd();

  host::IoError error() const { return error_; }

  // Bytes of the file passed over so far, counted from the file's start.
  uint64_t Position() const { return filled_ - (end_ - begin_); }

  // Where the line that ReadLine or SkipToLineContaining gave last begins in the file.
  uint64_t LineStart() const { return line_start_; }

 private:
  bool Fill();            // false when nothing more can be read
  void DropRestOfLine();  // of a line cut at kMaxLine
  const char* Data() const { return buffer_.data(); }

  host::File& file_;
  ReadBound bound_;
  std::vector<char> buffer_;
  size_t begin_ = 0;
  size_t end_ = 0;
  uint64_t filled_ = 0;      // where the bytes read so far end in the file
  bool positioned_ = false;  // reads at filled_, not at the file's own position
  uint64_t line_start_ = 0;
  uint64_t asked_to_ = 0;  // where the bytes read end at the last call of bound_.after_block
  bool eof_ = false;
  bool drop_rest_ = false;
  host::IoError error_ = host::IoError::None;
  std::string cut_line_;      // the first kMaxLine bytes of the last line cut there
  std::string rest_of_line_;  // what follows a comma, for ReadField
  bool has_rest_ = false;
};

// Finds `part` in `text`; the position or npos.
size_t FindBytes(std::string_view text, std::string_view part);

}  // namespace nv
