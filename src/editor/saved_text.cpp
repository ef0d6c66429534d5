#include "editor/saved_text.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace nv {

namespace {

struct Line {
  std::string_view text;
  std::string_view end;  // the line end after it; empty for the last line
};

// The file's lines as the text box shows them: CR LF, a lone LF and a lone CR each end a line.
std::vector<Line> FileLines(std::string_view bytes) {
  std::vector<Line> lines;
  size_t start = 0;
  for (;;) {
    const size_t at = bytes.find_first_of("\r\n", start);
    if (at == std::string_view::npos) {
      lines.push_back({bytes.substr(start), {}});
      return lines;
    }
    const size_t end_length =
        bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n' ? 2 : 1;
    lines.push_back({bytes.substr(start, at - start), bytes.substr(at, end_length)});
    start = at + end_length;
  }
}

std::vector<std::string_view> ShownLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (;;) {
    const void* hit = std::memchr(text.data() + start, '\n', text.size() - start);
    if (!hit) {
      lines.push_back(text.substr(start));
      return lines;
    }
    const size_t at = static_cast<size_t>(static_cast<const char*>(hit) - text.data());
    lines.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// One run of the comparison: old lines [old_begin, old_end) became new lines [new_begin, new_end).
// Equal runs and changed runs alternate.
struct Run {
  size_t old_begin, old_end, new_begin, new_end;
  bool equal;
};

// Past this many changed lines the middle of the text is taken as one changed run: the lines
// kept in it then get CR LF, and a save never turns into a long wait.
constexpr long kMaxEdits = 1000;

// The shortest edit script between the two middles (Myers), as equal and changed runs.
// Empty when the middles differ in more than kMaxEdits lines.
std::vector<Run> Compare(const std::vector<Line>& old_lines, size_t o0, size_t o1,
                         const std::vector<std::string_view>& new_lines, size_t n0, size_t n1) {
  const long n = static_cast<long>(o1 - o0), m = static_cast<long>(n1 - n0);
  const long max = std::min(n + m, kMaxEdits);
  const long offset = max + 1;
  std::vector<long> v(static_cast<size_t>(2 * offset + 1), 0);
  // Each round's starting state, diagonals -d..d only: the walk back needs no more.
  std::vector<std::vector<long>> trace;
  const auto same = [&](long x, long y) {
    return old_lines[o0 + static_cast<size_t>(x)].text == new_lines[n0 + static_cast<size_t>(y)];
  };
  for (long d = 0; d <= max; ++d) {
    trace.emplace_back(v.begin() + (offset - d), v.begin() + (offset + d + 1));
    for (long k = -d; k <= d; k += 2) {
      long x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1]))
                   ? v[offset + k + 1]
                   : v[offset + k - 1] + 1;
      long y = x - k;
      while (x < n && y < m && same(x, y)) ++x, ++y;
      v[offset + k] = x;
      if (x >= n && y >= m) {
        // Walk back through the trace, from the end, collecting single steps.
        std::vector<Run> runs;
        long cx = n, cy = m;
        for (long e = d; e > 0; --e) {
          const std::vector<long>& pv = trace[static_cast<size_t>(e)];
          const auto at = [&](long k) { return pv[static_cast<size_t>(k + e)]; };
          const long ck = cx - cy;
          const bool down = ck == -e || (ck != e && at(ck - 1) < at(ck + 1));
          const long pk = down ? ck + 1 : ck - 1;
          const long px = at(pk), py = px - pk;
          const long sx = down ? px : px + 1, sy = down ? py + 1 : py;  // after the one step
          if (cx > sx) runs.push_back({o0 + sx, o0 + cx, n0 + sy, n0 + cy, true});
          runs.push_back({o0 + px, o0 + sx, n0 + py, n0 + sy, false});
          cx = px, cy = py;
        }
        if (cx > 0) runs.push_back({o0, o0 + cx, n0, n0 + cy, true});
        std::reverse(runs.begin(), runs.end());
        // Neighbouring single steps make one changed run.
        std::vector<Run> merged;
        for (const Run& r : runs) {
          if (!merged.empty() && !merged.back().equal && !r.equal) {
            merged.back().old_end = r.old_end;
            merged.back().new_end = r.new_end;
          } else {
            merged.push_back(r);
          }
        }
        return merged;
      }
    }
  }
  return {};
}

// The lines that are alike at the start, a line at a time: where they end in the file's bytes
// and in the text.
std::pair<size_t, size_t> AlikeHead(std::string_view base, std::string_view shown) {
  size_t i = 0, j = 0;
  for (;;) {
    const void* hit = std::memchr(shown.data() + j, '\n', shown.size() - j);
    if (!hit) return {i, j};
    const size_t length = static_cast<size_t>(static_cast<const char*>(hit) - shown.data()) - j;
    if (base.size() - i <= length || std::memcmp(base.data() + i, shown.data() + j, length) != 0)
      return {i, j};
    const size_t at = i + length;
    if (base[at] != '\r' && base[at] != '\n') return {i, j};
    i = at + (base[at] == '\r' && at + 1 < base.size() && base[at + 1] == '\n' ? 2 : 1);
    j += length + 1;
  }
}

// The lines that are alike at the end, never reaching into the head: where they begin.
std::pair<size_t, size_t> AlikeTail(std::string_view base, std::string_view shown,
                                    std::pair<size_t, size_t> head) {
  const auto [lo_i, lo_j] = head;
  size_t ti = base.size(), tj = shown.size();  // the tail found so far
  size_t ci = ti, cj = tj;                     // the end of the line before it
  const auto is_end = [&](size_t at) { return base[at] == '\r' || base[at] == '\n'; };
  for (;;) {
    size_t a = ci, b = cj;
    while (a > lo_i && b > lo_j && !is_end(a - 1) && shown[b - 1] != '\n' &&
           base[a - 1] == shown[b - 1])
      --a, --b;
    if (a == lo_i && b == lo_j) return {a, b};  // the middle's first line is alike as well
    if (a == lo_i || b == lo_j || !is_end(a - 1) || shown[b - 1] != '\n') return {ti, tj};
    ti = a, tj = b;
    // An LF after a CR is one line end, CR LF.
    const bool crlf = base[a - 1] == '\n' && a - 1 > lo_i && base[a - 2] == '\r';
    ci = a - (crlf ? 2 : 1), cj = b - 1;
  }
}

// The text between the alike head and tail, with its line ends.
std::string SavedMiddle(std::string_view base, std::string_view shown) {
  const std::vector<Line> old_lines = FileLines(base);
  const std::vector<std::string_view> new_lines = ShownLines(shown);

  std::vector<Run> runs = Compare(old_lines, 0, old_lines.size(), new_lines, 0, new_lines.size());
  if (runs.empty()) runs.push_back({0, old_lines.size(), 0, new_lines.size(), false});

  std::string out;
  out.reserve(shown.size() + shown.size() / 32);
  for (const Run& r : runs) {
    for (size_t j = r.new_begin; j < r.new_end; ++j) {
      out += new_lines[j];
      if (j + 1 == new_lines.size()) break;  // the last line has no end of its own
      // A changed run's lines take the old run's ends counted from its end: the end after the
      // run stays where it was, and a typed break inside it is new.
      const size_t from_end = r.new_end - j;
      std::string_view end;
      if (r.equal) {
        end = old_lines[r.old_begin + (j - r.new_begin)].end;
      } else if (r.old_end - r.old_begin >= from_end) {
        end = old_lines[r.old_end - from_end].end;
      }
      out += end.empty() ? std::string_view("\r\n") : end;
    }
  }
  return out;
}

}  // namespace

std::string SavedText(std::string_view base, std::string_view shown) {
  // Most saves change a few lines of a long log: what is alike at both ends is taken over in
  // bytes, a line at a time, and only the lines between are compared.
  const std::pair<size_t, size_t> head = AlikeHead(base, shown);
  const std::pair<size_t, size_t> tail = AlikeTail(base, shown, head);
  std::string out;
  out.reserve(base.size() + shown.size() / 8);
  out.append(base.substr(0, head.first));
  out += SavedMiddle(base.substr(head.first, tail.first - head.first),
                     shown.substr(head.second, tail.second - head.second));
  out.append(base.substr(tail.first));
  return out;
}

}  // namespace nv
