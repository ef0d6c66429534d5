#include "maintenance/live_rewrite.h"

#include <algorithm>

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

}  // namespace

LiveRewriteResult RewriteLive(const LiveRewrite& rewrite) {
  host::File file;
  LiveRewriteResult not_opened;
  if (!OpenAsExpected(rewrite, file, not_opened)) return not_opened;
  if (host::LockWholeWaiting(file) != host::IoError::None) return LiveRewriteResult::Locked;
  RewritePlan plan;
  plan.kind = RewriteKind::Splice;
  plan.target = rewrite.path;
  plan.prefix = rewrite.replacement;
  if (host::Identity(file, plan.identity) != host::IoError::None ||
      host::Size(file, plan.size) != host::IoError::None) {
    return LiveRewriteResult::Failed;
  }
  plan.input_start = plan.size;
  if (rewrite.conditional) {
    std::string start(rewrite.expected ? rewrite.expected->size() : 0, '\0');
    size_t got = 0;
    if (host::ReadAt(file, 0, start.data(), start.size(), got) != host::IoError::None) {
      return LiveRewriteResult::Failed;
    }
    if (got != start.size() || (rewrite.expected && start != *rewrite.expected)) {
      return LiveRewriteResult::Changed;
    }
    plan.input_start = start.size();
    // A SysOp's edit leaves most of a large log as it was: what the file already holds at its
    // start is neither journaled nor written again.
    const auto differ = std::mismatch(start.begin(), start.end(), rewrite.replacement.begin(),
                                      rewrite.replacement.end());
    plan.output_start = static_cast<uint64_t>(differ.first - start.begin());
    plan.prefix.erase(0, plan.output_start);
  }
  switch (Rewrite(file, rewrite.journal, plan).end) {
    case RewriteEnd::Done:
      return LiveRewriteResult::Saved;
    case RewriteEnd::Untouched:
      return LiveRewriteResult::Failed;
    case RewriteEnd::Unfinished:
      break;
  }
  return LiveRewriteResult::Unfinished;
}

}  // namespace nv
