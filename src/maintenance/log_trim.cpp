#include "maintenance/log_trim.h"

#include <vector>

#include "core/line_reader.h"
#include "maintenance/copy_writer.h"

namespace nv {

namespace {

constexpr size_t kBlock = 1 << 20;  // of the search for the cutoff line

// The offset of the first line that contains `key`, or false when no line does.
host::IoError FindCutoffLine(host::File& log, std::string_view key, std::vector<char>& buffer,
                             bool& found, uint64_t& line_start) {
  found = false;
  uint64_t offset = 0;
  uint64_t start_of_line = 0;  // where the line that runs into the block began
  for (;;) {
    size_t got = 0;
    if (auto err = host::ReadAt(log, offset, buffer.data(), buffer.size(), got);
        err != host::IoError::None) {
      return err;
    }
    const std::string_view block(buffer.data(), got);
    const size_t at = FindBytes(block, key);
    if (at != std::string_view::npos) {
      const size_t lf = block.rfind('\n', at);
      line_start = lf == std::string_view::npos ? start_of_line : offset + lf + 1;
      found = true;
      return host::IoError::None;
    }
    if (got < buffer.size()) return host::IoError::None;
    if (const size_t lf = block.rfind('\n'); lf != std::string_view::npos) {
      start_of_line = offset + lf + 1;
    }
    // The blocks overlap by one byte less than the key, so a key across two of them is found.
    offset += got - (key.size() - 1);
  }
}

// Copies from `offset` to the log's present end; `offset` ends there.
host::IoError CopyToEnd(host::File& log, uint64_t& offset, KeptLines& kept, CopyWriter& out) {
  for (;;) {
    char* block = out.TakeBlock();
    size_t got = 0;
    host::IoError err = host::ReadAt(log, offset, block, CopyWriter::kBlock, got);
    out.Filled(got);
    offset += got;
    if (err == host::IoError::None) err = kept.Feed(std::string_view(block, got));
    out.Submit();
    if (err != host::IoError::None || got < CopyWriter::kBlock) return err;
  }
}

// The copy from the cutoff line at `offset` to the end of the log, and on the disk.
host::IoError CopyKeptPart(host::File& log, host::File& copy, uint64_t offset, LastLine rule,
                           const std::function<void()>& before_last_read) {
  CopyWriter out(copy);
  KeptLines kept(rule, out);
  // The long flush to the disk comes before the last read, so that read sees what the BBS
  // appended meanwhile and little can come in between it and the replace.
  host::IoError err = CopyToEnd(log, offset, kept, out);
  if (err == host::IoError::None) err = out.Flush();
  if (err != host::IoError::None) return err;
  if (before_last_read) before_last_read();
  err = CopyToEnd(log, offset, kept, out);
  if (err == host::IoError::None) err = kept.Finish();
  if (err == host::IoError::None) err = out.Flush();
  return err;
}

}  // namespace

host::IoError TrimLog(const LogTrim& trim, const std::function<void()>& before_last_read) {
  host::File log;
  if (auto err = host::Open(trim.log, host::OpenMode::Read, log); err != host::IoError::None) {
    return err;
  }
  if (auto err = host::LockWhole(log); err != host::IoError::None) return err;
  host::File copy;
  if (auto err = host::Open(trim.copy, host::OpenMode::Write, copy); err != host::IoError::None) {
    return err;
  }

  std::vector<char> buffer(kBlock);
  bool found = false;
  uint64_t offset = 0;
  if (auto err = FindCutoffLine(log, trim.cutoff_key, buffer, found, offset);
      err != host::IoError::None || !found) {
    return err;
  }

  if (auto err = CopyKeptPart(log, copy, offset, trim.last_line, before_last_read);
      err != host::IoError::None) {
    return err;
  }
  // Windows will not replace a file that is open, so both are closed first; the lock goes with
  // the log.
  host::Close(log);
  host::Close(copy);
  return host::Replace(trim.copy, trim.log);
}

}  // namespace nv
