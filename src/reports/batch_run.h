// The batch run, "nvtally OUTPUT": start-up without windows, then the bulletin run, which sums
// the day, writes the ANSI and the HTML bulletin and deletes the tally files.
#pragma once

#include <optional>
#include <string>

#include "core/file_failure.h"
#include "core/program.h"
#include "platform/host.h"

namespace nv {

// Where the bulletin run stopped: the file it could not write or read, and why.
struct BulletinFailure : FileFailure {
  bool writing = true;  // false: reading the caller tally file
};

// Runs start-up in batch mode with messages on standard error; the result is the exit status.
int RunBatch(Program& program);

// The two bulletins as the bulletin run writes them from the day's caller tally (program.totals
// gets its sums); a bulletin that is not wanted stays empty. Fails when the tally cannot be read.
struct BulletinTexts {
  std::optional<std::string> ansi, html;
};
std::optional<BulletinFailure> MakeBulletinTexts(Program& program, BulletinTexts& texts);

// Replaces each bulletin of `texts` whose text differs from the one in `written`, the ANSI one
// first, and keeps in `written` what now stands in each place; the first failure stops it. With
// no `written` every bulletin of `texts` is replaced and nothing is kept.
std::optional<BulletinFailure> WriteBulletinTexts(const Settings& settings,
                                                  const BulletinTexts& texts,
                                                  BulletinTexts* written);

// The bulletin run after the scan. Its first failure closes every file and ends it: what was
// written stays, nothing after the failing step is done, and the tally files stay.
std::optional<BulletinFailure> RunBulletins(Program& program);

// The one line on standard error that tells the SysOp which file failed and how.
std::string FailureLine(const BulletinFailure& failure);

// The batch run's last step: RunBulletins, its failure line on standard error, the exit status.
int WriteBulletins(Program& program);

}  // namespace nv
