#include "maintenance/live_rewrite.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/work_files.h"
#include "maintenance/rewrite_engine.h"
#include "platform/host.h"

namespace nv {

namespace {

// Opens the file as the save expects to find it; false with `result` when it is not so.
bool OpenAsExpected(const LiveRewrite& rewrite, host::File& file, LiveRewriteResult& result) {
  result = LiveRewriteResult::Changed;
  if (rewrite.conditional && !rewrite.expected) {
    // Created here and nowhere else, so a file the BBS makes at the same moment is never
    // written over; it is rewritten like any other from here on.
    return host::Open(rewrite.path, host::OpenMode::CreateNew, file) == host::IoError::None;
  }
  const host::OpenMode mode =
      rewrite.conditional ? host::OpenMode::Update : host::OpenMode::ReadWrite;
  const host::IoError err = host::Open(rewrite.path, mode, file);
  if (err == host::IoError::FileNotFound && rewrite.conditional) return false;
  result = LiveRewriteResult::Failed;
  return err == host::IoError::None;
}

enum class Begins { Yes, No, Unreadable };

Begins BeginsWith(host::File& file, std::string_view expected) {
  std::vector<char> block(1 << 20);
  for (uint64_t at = 0; at < expected.size();) {
    const size_t want = std::min<size_t>(block.size(), expected.size() - at);
    size_t got = 0;
    if (host::ReadAt(file, at, block.data(), want, got) != host::IoError::None) {
      return Begins::Unreadable;
    }
    if (got != want || expected.substr(at, got) != std::string_view(block.data(), got)) {
      return Begins::No;
    }
    at += got;
  }
  return Begins::Yes;
}

}  // namespace

LiveRewriteResult RewriteLive(const LiveRewrite& rewrite) {
  host::File file;
  LiveRewriteResult not_opened;
  if (!OpenAsExpected(rewrite, file, not_opened)) return not_opened;
  if (host::LockWholeWaiting(file, rewrite.lock_wait) != host::IoError::None) {
    return LiveRewriteResult::Locked;
  }
  RewritePlan plan;
  plan.kind = RewriteKind::Splice;
  plan.target = NameOf(rewrite.path);
  if (host::Size(file, plan.size) != host::IoError::None) {
    return LiveRewriteResult::Failed;
  }
  plan.input_start = plan.size;
  if (rewrite.conditional) {
    const std::string_view expected = rewrite.expected ? *rewrite.expected : std::string_view();
    switch (BeginsWith(file, expected)) {
      case Begins::Yes:
        break;
      case Begins::No:
        return LiveRewriteResult::Changed;
      case Begins::Unreadable:
        return LiveRewriteResult::Failed;
    }
    plan.input_start = expected.size();
    // A SysOp's edit leaves most of a large log as it was: what the file already holds at its
    // start is neither journaled nor written again.
    const auto differ = std::mismatch(expected.begin(), expected.end(), rewrite.replacement.begin(),
                                      rewrite.replacement.end());
    plan.output_start = static_cast<uint64_t>(differ.first - expected.begin());
  }
  plan.prefix = rewrite.replacement.substr(plan.output_start);
  const RewriteResult result = Rewrite(file, SaveJournalOf(rewrite.path), plan);
  switch (result.end) {
    case RewriteEnd::Done:
      return LiveRewriteResult::Saved;
    case RewriteEnd::Untouched:
      return result.error == host::IoError::DiskFull ? LiveRewriteResult::NoRoom
                                                     : LiveRewriteResult::Failed;
    case RewriteEnd::Unfinished:
      break;
  }
  return LiveRewriteResult::Unfinished;
}

}  // namespace nv
