// The batch run, "nvtally OUTPUT": start-up without windows, then the bulletin run, which sums
// the day, writes the ANSI and the HTML bulletin and deletes the tally files.
#pragma once

#include <optional>
#include <string>

#include "core/file_failure.h"
#include "core/program.h"
#include "platform/host.h"

namespace nv {

// Runs start-up in batch mode with messages on standard error; the result is the exit status.
int RunBatch(Program& program);

// Where the bulletin run stopped: the file it could not write or read, and why.
struct BulletinFailure : FileFailure {
  bool writing = true;  // false: reading the caller tally file
};

// The bulletin run after the scan. Its first failure closes every file and ends it: what was
// written stays, nothing after the failing step is done, and the tally files stay.
std::optional<BulletinFailure> RunBulletins(Program& program);

// The one line on standard error that tells the SysOp which file failed and how.
std::string FailureLine(const BulletinFailure& failure);

// The batch run's last step: RunBulletins, its failure line on standard error, the exit status.
int WriteBulletins(Program& program);

}  // namespace nv
