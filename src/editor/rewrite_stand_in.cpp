/*
 * Puts new text in the place of the bytes a file is expected to begin with and keeps what follows
 * them. The file is read under a whole-file lock, and a file that does not begin as expected is
 * reported as Changed before anything is written.
 */
#include "editor/rewrite_stand_in.h"

#include "platform/host.h"

namespace nv {

LiveRewriteResult RewriteLive(const std::string&, const std::string& path,
                              const std::optional<std::string>& expected,
                              std::string_view replacement) {
  host::File file;
  const bool exists = host::Exists(path);
  // No expected bytes means the file should not exist, so either mismatch counts as a change.
  if (exists != expected.has_value()) return LiveRewriteResult::Changed;
  if (host::Open(path, host::OpenMode::ReadWrite, file) != host::IoError::None)
    return LiveRewriteResult::Failed;
  if (host::LockWholeWaiting(file) != host::IoError::None) return LiveRewriteResult::Failed;
  uint64_t size = 0;
  host::Size(file, size);
  std::string now(size, '\0');
  size_t got = 0;
  host::ReadAt(file, 0, now.data(), now.size(), got);
  if (expected && now.compare(0, expected->size(), *expected) != 0)
    return LiveRewriteResult::Changed;
  // With "AB" expected, "ABCD" in the file and "X" as the replacement, "XCD" is written.
  const std::string out =
      std::string(replacement) + now.substr(expected ? expected->size() : now.size());
  host::File out_file;
  if (host::Open(path, host::OpenMode::Write, out_file) != host::IoError::None ||
      host::Write(out_file, out.data(), out.size()) != host::IoError::None)
    return LiveRewriteResult::Failed;
  return LiveRewriteResult::Done;
}

}  // namespace nv
