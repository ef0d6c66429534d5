#include "maintenance/finish_rewrites.h"

#include "core/work_files.h"
#include "maintenance/rewrite_engine.h"

namespace nv {

void FinishRewrites(const std::string& log_path) {
  for (const char* name : kJournalNames) {
    FinishRewrite(host::JoinPath(log_path, name));
  }
}

}  // namespace nv
