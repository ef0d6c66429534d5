// The sources of new content that rewrites use: the trimmer's kept lines, and the editor's text
// in place of what it loaded.
#include <algorithm>

#include "maintenance/kept_lines.h"
#include "maintenance/rewrite_engine.h"

namespace nv {

namespace {

// The kept lines of a log, from its cutoff line on.
struct KeptLinesSource : RewriteSource, Output {
  explicit KeptLinesSource(LastLine rule) : kept(rule, *this) {}

  host::IoError Feed(std::string_view old_bytes, std::string& out) override {
    into = &out;
    return kept.Feed(old_bytes);
  }
  host::IoError Finish(std::string& out) override {
    into = &out;
    return kept.Finish();
  }
  std::string SaveState() const override { return kept.SaveState(); }
  bool RestoreState(std::string_view state) override { return kept.RestoreState(state); }

  host::IoError Put(std::string_view bytes) override {
    into->append(bytes);
    return host::IoError::None;
  }

  KeptLines kept;
  std::string* into = nullptr;
};

// New bytes, read back from the journal piece by piece, then the old ones as they are.
struct SpliceSource : RewriteSource {
  SpliceSource(host::File& journal, const std::vector<JournalPiece>& pieces)
      : journal(journal), pieces(pieces) {
    for (const JournalPiece& piece : pieces) total += piece.length;
  }

  host::IoError Feed(std::string_view old_bytes, std::string& out) override {
    out.append(old_bytes);
    return host::IoError::None;
  }
  host::IoError Finish(std::string&) override { return host::IoError::None; }
  // How many new bytes have gone out, as a number; nothing before the first.
  std::string SaveState() const override {
    std::string state;
    if (done > 0) PutNumber(state, done, 8);
    return state;
  }
  bool RestoreState(std::string_view state) override {
    // A journal of the first format says "P" once all the new bytes have gone out.
    if (state == "P") {
      done = total;
      return true;
    }
    PayloadReader reader{state};
    done = state.empty() ? 0 : reader.Number(8);
    return !reader.bad && reader.rest.empty() && done <= total;
  }

  bool Leads() const override { return done < total; }
  host::IoError Lead(size_t most, std::string& out) override {
    uint64_t skip = done;
    for (const JournalPiece& piece : pieces) {
      if (out.size() >= most || done == total) break;
      if (skip >= piece.length) {
        skip -= piece.length;
        continue;
      }
      const size_t take =
          static_cast<size_t>(std::min<uint64_t>(piece.length - skip, most - out.size()));
      const size_t had = out.size();
      out.resize(had + take);
      size_t got = 0;
      if (auto err = host::ReadAt(journal, piece.at + skip, out.data() + had, take, got);
          err != host::IoError::None) {
        return err;
      }
      if (got != take) return host::IoError::PastEnd;
      done += take;
      skip = 0;
    }
    return host::IoError::None;
  }

  host::File& journal;
  const std::vector<JournalPiece>& pieces;
  uint64_t total = 0;
  uint64_t done = 0;
};

}  // namespace

std::unique_ptr<RewriteSource> MakeSource(const RewritePlan& plan, Journal& journal) {
  switch (plan.kind) {
    case RewriteKind::TrimActivityLog:
      return std::make_unique<KeptLinesSource>(LastLine::DropBlank);
    case RewriteKind::TrimServerLog:
      return std::make_unique<KeptLinesSource>(LastLine::Keep);
    case RewriteKind::Splice:
      break;
  }
  return std::make_unique<SpliceSource>(journal.file, journal.prefix);
}

}  // namespace nv
