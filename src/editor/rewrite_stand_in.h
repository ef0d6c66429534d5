// STAND-IN until the shared in-place journaled rewrite lands from the trim branch: not journaled,
// not for release. Removed when that branch is merged.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nv {

enum class LiveRewriteResult { Done, Changed, Failed };

LiveRewriteResult RewriteLive(const std::string& journal_dir, const std::string& path,
                              const std::optional<std::string>& expected,
                              std::string_view replacement);

}  // namespace nv
