#include "maintenance/kept_lines.h"

#include <algorithm>
#include <cstring>

namespace nv {

namespace {

constexpr std::string_view kCrlf = "\r\n";
constexpr std::string_view kSpaces =
    "                                                                ";

// Whether some LF in p[0, n) has no CR before it; `before` is the byte before p[0]. Every byte of
// the copy passes through here, so the test runs without branches over fixed runs of bytes,
// which compilers turn into vector code.
bool HasBareLf(const char* p, size_t n, char before) {
  if (n == 0) return false;
  if (p[0] == '\n' && before != '\r') return true;
  constexpr size_t kRun = 64;
  size_t i = 1;
  for (; i + kRun <= n; i += kRun) {
    unsigned char bare = 0;
    for (size_t j = i; j < i + kRun; ++j) {
      bare |= static_cast<unsigned char>((p[j] == '\n') & (p[j - 1] != '\r'));
    }
    if (bare) return true;
  }
  for (; i < n; ++i) {
    if (p[i] == '\n' && p[i - 1] != '\r') return true;
  }
  return false;
}

}  // namespace

host::IoError KeptLines::PutFixed(std::string_view bytes, size_t from, size_t to) {
  const char before = from > 0 ? bytes[from - 1] : before_;
  if (!HasBareLf(bytes.data() + from, to - from, before)) {
    return out_.Put(bytes.substr(from, to - from));
  }
  size_t start = from;
  for (size_t at = from; at < to; ++at) {
    at = bytes.find('\n', at);
    if (at >= to) break;
    const char prev = at > 0 ? bytes[at - 1] : before_;
    if (prev == '\r') continue;
    if (auto err = out_.Put(bytes.substr(start, at - start)); err != host::IoError::None)
      return err;
    if (auto err = out_.Put(kCrlf); err != host::IoError::None) return err;
    start = at + 1;
  }
  return out_.Put(bytes.substr(start, to - start));
}

host::IoError KeptLines::PutHeld(bool line_ended) {
  for (size_t left = spaces_; left > 0;) {
    const size_t n = std::min(left, kSpaces.size());
    if (auto err = out_.Put(kSpaces.substr(0, n)); err != host::IoError::None) return err;
    left -= n;
  }
  host::IoError err = host::IoError::None;
  if (line_ended) {
    err = out_.Put(kCrlf);
  } else if (cr_) {
    err = out_.Put("\r");
  }
  spaces_ = 0;
  cr_ = false;
  held_ = false;
  held_ended_ = false;
  return err;
}

// At the start of a line, or in a line of spaces so far: such a line is held back until a byte
// shows it is not blank, or, once ended, until a byte shows it is not the log's last line.
size_t KeptLines::FeedBlank(std::string_view bytes, size_t at, host::IoError& err) {
  while (at < bytes.size()) {
    if (held_ended_) {
      if ((err = PutHeld(true)) != host::IoError::None) return at;
    }
    const char c = bytes[at];
    if (c == '\n') {
      held_ = true;
      held_ended_ = true;
    } else if ((c == ' ' || c == '\r') && !cr_) {
      held_ = true;
      if (c == ' ') {
        ++spaces_;
      } else {
        cr_ = true;
      }
    } else {
      // A CR that is not the line's end, or any other byte: the line is not blank.
      err = PutHeld(false);
      in_line_ = true;
      return at;
    }
    ++at;
  }
  return at;
}

// Inside a line that is not blank: everything up to the block's last line end goes out at once,
// except a blank line that ends the block, which may be the log's last line.
size_t KeptLines::FeedLine(std::string_view bytes, size_t at, host::IoError& err) {
  const size_t last_lf = bytes.rfind('\n');
  if (last_lf == std::string_view::npos || last_lf < at) {
    err = PutFixed(bytes, at, bytes.size());
    return bytes.size();
  }
  in_line_ = false;
  if (last_lf + 1 < bytes.size()) {
    err = PutFixed(bytes, at, last_lf + 1);
    return last_lf + 1;
  }
  const size_t lf_before = last_lf > at ? bytes.rfind('\n', last_lf - 1) : std::string_view::npos;
  if (lf_before != std::string_view::npos && lf_before >= at) {
    const size_t start = lf_before + 1;
    size_t end = last_lf;
    const bool cr = end > start && bytes[end - 1] == '\r';
    if (cr) --end;
    if (std::all_of(bytes.begin() + start, bytes.begin() + end, [](char c) { return c == ' '; })) {
      err = PutFixed(bytes, at, start);
      spaces_ = end - start;
      cr_ = cr;
      held_ = true;
      held_ended_ = true;
      return bytes.size();
    }
  }
  err = PutFixed(bytes, at, bytes.size());
  return bytes.size();
}

host::IoError KeptLines::Feed(std::string_view bytes) {
  host::IoError err = host::IoError::None;
  size_t at = 0;
  while (at < bytes.size() && err == host::IoError::None) {
    at = in_line_ ? FeedLine(bytes, at, err) : FeedBlank(bytes, at, err);
  }
  if (!bytes.empty()) before_ = bytes.back();
  return err;
}

host::IoError KeptLines::Finish() {
  if (in_line_) return out_.Put(kCrlf);  // a last line without a line end
  if (!held_) return host::IoError::None;
  if (cr_ && !held_ended_) {
    // Spaces and a CR with no LF after it: the CR belongs to the line, which is not blank.
    if (auto err = PutHeld(false); err != host::IoError::None) return err;
    return out_.Put(kCrlf);
  }
  if (rule_ == LastLine::DropBlank) return host::IoError::None;
  return PutHeld(true);
}

std::string KeptLines::SaveState() const {
  std::string state(1, before_);
  state += static_cast<char>(in_line_ | cr_ << 1 | held_ << 2 | held_ended_ << 3);
  for (int shift = 0; shift < 64; shift += 8) state += static_cast<char>(spaces_ >> shift);
  return state;
}

bool KeptLines::RestoreState(std::string_view state) {
  if (state.size() != 10) return false;
  before_ = state[0];
  const auto flags = static_cast<unsigned char>(state[1]);
  in_line_ = flags & 1;
  cr_ = flags & 2;
  held_ = flags & 4;
  held_ended_ = flags & 8;
  spaces_ = 0;
  for (int i = 0; i < 8; ++i)
    spaces_ |= size_t{static_cast<unsigned char>(state[2 + i])} << (8 * i);
  return true;
}

}  // namespace nv
