#include "maintenance/trim_one_log.h"

#include "core/log_search.h"
#include "core/range_search.h"
#include "core/work_files.h"

namespace nv {

namespace {

// The offset of the first line that contains `key`, or false when no line does. The cutoff line
// of a daily trim lies far into the log, so a large log is searched in ranges at once, as the
// scan searches one.
host::IoError FindCutoffLine(host::File& log, std::string_view key, bool& found,
                             uint64_t& line_start) {
  found = false;
  uint64_t size = 0;
  if (auto err = host::Size(log, size); err != host::IoError::None) return err;
  if (key.empty()) {
    found = true;
    line_start = 0;
    return host::IoError::None;
  }
  const LineFound line =
      FindLineInRanges(log, size, {}, key, RangesFor(size, LogSearchThreads()), nullptr);
  found = line.found;
  line_start = line.start;
  return line.error;
}

}  // namespace

host::IoError TrimOneLog(const OneLogTrim& trim, const RewriteOptions& options, CutStart* cut) {
  // The journal's name is shared by every activity log: one that a killed run left behind is
  // finished before another rewrite may take the name.
  if (auto err = FinishRewrite(trim.journal); err != host::IoError::None) return err;
  host::File log;
  if (auto err = host::Open(trim.log, host::OpenMode::Update, log); err != host::IoError::None) {
    return err;
  }
  if (auto err = host::LockWholeWaiting(log, options.lock_wait); err != host::IoError::None) {
    return err;
  }

  bool found = false;
  RewritePlan plan;
  if (auto err = FindCutoffLine(log, trim.cutoff_key, found, plan.input_start);
      err != host::IoError::None || !found) {
    return err;
  }
  plan.kind = trim.last_line == LastLine::DropBlank ? RewriteKind::TrimActivityLog
                                                    : RewriteKind::TrimServerLog;
  // The journal names the log beside it.
  plan.target = NameOf(trim.log);
  if (DirectoryOf(trim.log) != DirectoryOf(trim.journal)) {
    return host::IoError::BadFileName;
  }
  if (auto err = host::Size(log, plan.size); err != host::IoError::None) return err;
  const RewriteMark before = ReadRewriteMark(trim.log);
  const host::IoError err = Rewrite(log, trim.journal, plan, options).error;
  // Read under the lock still held, so no other rewrite comes between.
  if (cut && err == host::IoError::None)
    *cut = {plan.input_start, before, ReadRewriteMark(trim.log)};
  return err;
}

}  // namespace nv
