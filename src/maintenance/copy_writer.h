// Writes the trimmed copy on a thread of its own while the next block of the log is read and
// checked, so that reading and writing, each a pass over the whole copy, overlap.
//
// The log is read into blocks of a small pool. What the copy takes from a block is passed on as
// pointers into it, not copied; the block returns to the pool once the writer is done with it.
// Small pieces (line ends added, held-back blanks) are gathered beside the block, so a log of
// short lines that all need mending still goes out in few writes.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "maintenance/early_flush.h"
#include "maintenance/kept_lines.h"
#include "platform/host.h"

namespace nv {

struct CopyWriter : Output {
  static constexpr size_t kBlock = 1 << 20;

  explicit CopyWriter(host::File& copy);
  ~CopyWriter() override;
  CopyWriter(const CopyWriter&) = delete;
  CopyWriter& operator=(const CopyWriter&) = delete;

  // A free block to read the log into, of kBlock bytes; waits while all are being written.
  char* TakeBlock();
  // The taken block holds `size` bytes now: pieces Put from here on may point into it.
  void Filled(size_t size);
  // Hands the block and what was Put to the writer.
  void Submit();

  host::IoError Put(std::string_view bytes) override;

  // Everything submitted, written and on the disk.
  host::IoError Flush();

 private:
  struct Block {
    std::vector<char> data = std::vector<char>(kBlock);
    std::vector<char> gathered;  // never grows past its reserve, so pointers into it hold
    std::vector<std::string_view> pieces;
  };

  void Run();
  void Gather(std::string_view bytes);
  // Writes what the current block holds so far, here and now, once the queue is written.
  host::IoError WriteCurrent();
  host::IoError WaitUntilWritten();

  host::File& copy_;
  EarlyFlush early_flush_;
  std::vector<std::unique_ptr<Block>> pool_;
  Block* current_ = nullptr;
  std::string_view filled_;  // the bytes read into the current block

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Block*> free_;
  std::deque<Block*> queued_;
  bool writing_ = false;
  bool stop_ = false;
  host::IoError error_ = host::IoError::None;
  std::thread thread_;  // last, so it starts when the rest is ready
};

}  // namespace nv
