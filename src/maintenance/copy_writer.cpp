/*
 * Moves blocks between the calling thread and a writer thread. The caller repeats TakeBlock,
 * Filled, Put and Submit; Run writes the queued blocks in order and returns each to free_, where
 * TakeBlock waits for it. mutex_ guards the queues, the flags and error_, while a block's contents
 * belong to whichever thread holds it. A failed write is not reported by Submit: it stays in
 * error_ until Flush or WriteCurrent waits for the queue.
 */
#include "maintenance/copy_writer.h"

#include <algorithm>

namespace nv {

namespace {
constexpr size_t kPoolSize = 4;
constexpr size_t kSmallPiece = 4096;           // smaller pieces are gathered
constexpr uint64_t kFlushStep = 64 << 20;  // what the copy may hold that is not on the disk yet
}  // namespace

CopyWriter::CopyWriter(host::File& copy)
    : copy_(copy), early_flush_(copy, kFlushStep), thread_([this] { Run(); }) {
  for (size_t i = 0; i < kPoolSize; ++i) {
    pool_.push_back(std::make_unique<Block>());
    // Every LF may get a CR, and what was held back from the block before may come out here.
    pool_.back()->gathered.reserve(2 * kBlock + kSmallPiece);
    free_.push_back(pool_.back().get());
  }
}

// Run returns only once the queue is empty, so blocks already submitted are still dealt with
// before the join ends.
CopyWriter::~CopyWriter() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

// Each taken block must be submitted, since it comes back to free_ only through the queue.
char* CopyWriter::TakeBlock() {
  std::unique_lock<std::mutex> hold(mutex_);
  changed_.wait(hold, [this] { return !free_.empty(); });
  current_ = free_.front();
  free_.pop_front();
  current_->pieces.clear();
  current_->gathered.clear();
  filled_ = {};
  return current_->data.data();
}

void CopyWriter::Filled(size_t size) { filled_ = std::string_view(current_->data.data(), size); }

void CopyWriter::Submit() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    queued_.push_back(current_);
  }
  current_ = nullptr;
  filled_ = {};
  changed_.notify_all();
}

// The caller has made sure that the bytes fit the reserve, so the insert does not move the buffer
// and `at` stays good. Bytes that follow the last piece directly extend it: 64 spaces and then a
// CR LF make one piece of 66.
void CopyWriter::Gather(std::string_view bytes) {
  std::vector<char>& g = current_->gathered;
  const char* at = g.data() + g.size();
  g.insert(g.end(), bytes.begin(), bytes.end());
  std::vector<std::string_view>& pieces = current_->pieces;
  if (!pieces.empty() && pieces.back().data() + pieces.back().size() == at) {
    pieces.back() = std::string_view(pieces.back().data(), pieces.back().size() + bytes.size());
  } else {
    pieces.emplace_back(at, bytes.size());
  }
}

host::IoError CopyWriter::Put(std::string_view bytes) {
  if (bytes.empty()) return host::IoError::None;
  if (!current_) {
    // Pieces that come after the last block (the held-back last line): a block of their own.
    TakeBlock();
    const host::IoError err = Put(bytes);
    Submit();
    return err;
  }
  const bool in_block = bytes.data() >= filled_.data() &&
                        bytes.data() + bytes.size() <= filled_.data() + filled_.size();
  // A piece of 4096 bytes or more is passed on as a pointer; one of 4095 is copied, even when it
  // lies in the block.
  if (in_block && bytes.size() >= kSmallPiece) {
    std::vector<std::string_view>& pieces = current_->pieces;
    if (!pieces.empty() && pieces.back().data() + pieces.back().size() == bytes.data()) {
      pieces.back() = std::string_view(pieces.back().data(), pieces.back().size() + bytes.size());
    } else {
      pieces.push_back(bytes);
    }
    return host::IoError::None;
  }
  std::vector<char>& g = current_->gathered;
  if (bytes.size() > g.capacity() - g.size()) {
    // Only a blank line longer than a block, held back and let out at once, gathers this much.
    if (auto err = WriteCurrent(); err != host::IoError::None) return err;
    if (bytes.size() > g.capacity()) return host::Write(copy_, bytes.data(), bytes.size());
  }
  Gather(bytes);
  return host::IoError::None;
}

// The queue must be empty first: earlier blocks come before this one in the copy, and both threads
// write to the same file.
host::IoError CopyWriter::WriteCurrent() {
  if (auto err = WaitUntilWritten(); err != host::IoError::None) return err;
  for (const std::string_view piece : current_->pieces) {
    if (auto err = host::Write(copy_, piece.data(), piece.size()); err != host::IoError::None) {
      return err;
    }
    early_flush_.Written(piece.size());
  }
  current_->pieces.clear();
  current_->gathered.clear();
  return host::IoError::None;
}

host::IoError CopyWriter::WaitUntilWritten() {
  std::unique_lock<std::mutex> hold(mutex_);
  // An empty queue is not enough, because Run takes a block off it before writing.
  changed_.wait(hold, [this] { return queued_.empty() && !writing_; });
  return error_;
}

host::IoError CopyWriter::Flush() {
  if (auto err = WaitUntilWritten(); err != host::IoError::None) return err;
  if (auto err = early_flush_.error(); err != host::IoError::None) return err;
  return host::Flush(copy_);
}

void CopyWriter::Run() {
  std::unique_lock<std::mutex> hold(mutex_);
  for (;;) {
    changed_.wait(hold, [this] { return stop_ || !queued_.empty(); });
    if (queued_.empty()) return;  // stopped, with nothing left to write
    Block* block = queued_.front();
    queued_.pop_front();
    writing_ = true;
    // After a failure blocks are no longer written but still go back to free_, or TakeBlock would
    // wait forever.
    const bool failed = error_ != host::IoError::None;
    hold.unlock();
    host::IoError err = host::IoError::None;
    for (const std::string_view piece : block->pieces) {
      if (failed || err != host::IoError::None) break;
      err = host::Write(copy_, piece.data(), piece.size());
      early_flush_.Written(piece.size());
    }
    hold.lock();
    if (err != host::IoError::None && error_ == host::IoError::None) error_ = err;
    writing_ = false;
    free_.push_back(block);
    changed_.notify_all();
  }
}

}  // namespace nv
