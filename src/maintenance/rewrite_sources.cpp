// The sources of new content that rewrites use: the trimmer's kept lines, and the editor's text
// in place of what it loaded.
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

// New bytes, then the old ones as they are.
struct SpliceSource : RewriteSource {
  explicit SpliceSource(std::string_view prefix) : prefix(prefix) {}

  host::IoError Feed(std::string_view old_bytes, std::string& out) override {
    PutPrefix(out);
    out.append(old_bytes);
    return host::IoError::None;
  }
  host::IoError Finish(std::string& out) override {
    PutPrefix(out);
    return host::IoError::None;
  }
  std::string SaveState() const override { return prefix_done ? "P" : ""; }
  bool RestoreState(std::string_view state) override {
    prefix_done = state == "P";
    return prefix_done || state.empty();
  }

  void PutPrefix(std::string& out) {
    if (!prefix_done) out.append(prefix);
    prefix_done = true;
  }

  std::string_view prefix;
  bool prefix_done = false;
};

}  // namespace

std::unique_ptr<RewriteSource> MakeSource(const RewritePlan& plan) {
  switch (plan.kind) {
    case RewriteKind::TrimActivityLog:
      return std::make_unique<KeptLinesSource>(LastLine::DropBlank);
    case RewriteKind::TrimServerLog:
      return std::make_unique<KeptLinesSource>(LastLine::Keep);
    case RewriteKind::Splice:
      break;
  }
  return std::make_unique<SpliceSource>(plan.prefix);
}

}  // namespace nv
