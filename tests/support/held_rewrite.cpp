/*
 * Parks one thread inside the host's fault seam while the test goes on. The constructor resets the
 * shared g_hold, starts the thread and polls until the hold is reached or the rewrite returns.
 * HoldRewrite counts that thread's calls and waits at the chosen one until Release() or the time
 * limit. As g_hold is shared by the whole process, two HeldRewrite objects must not overlap.
 */
#include "support/held_rewrite.h"

#include <mutex>

namespace nvtest {

namespace {

using std::chrono::milliseconds;

struct Hold {
  std::atomic<std::thread::id> rewriter;
  std::atomic<int> calls = 0;
  int at = -1;
  milliseconds hold{0};
  std::atomic<bool> reached = false;
  std::mutex mutex;
  std::condition_variable release;
  bool released = false;  // under `mutex`
} g_hold;

host::IoError HoldRewrite(host::FileCall) {
  if (std::this_thread::get_id() != g_hold.rewriter.load()) return host::IoError::None;
  // With `at` 2 the third call waits; the count goes up from 0, so -1 never matches.
  if (g_hold.calls++ == g_hold.at) {
    g_hold.reached = true;
    std::unique_lock lock(g_hold.mutex);
    const auto released = [] { return g_hold.released; };
    // wait_for would add milliseconds::max() to the clock's present time and overflow, so the
    // unlimited hold takes the plain wait.
    if (g_hold.hold == kHoldUntilReleased) {
      g_hold.release.wait(lock, released);
    } else {
      g_hold.release.wait_for(lock, g_hold.hold, released);
    }
  }
  return host::IoError::None;
}

}  // namespace

HeldRewrite::HeldRewrite(std::function<void()> rewrite, int at, milliseconds hold)
    : seam_(HoldRewrite) {
  g_hold.calls = 0;
  g_hold.at = at;
  g_hold.hold = hold;
  g_hold.reached = false;
  {
    const std::lock_guard lock(g_hold.mutex);
    g_hold.released = false;
  }
  thread_ = std::thread([this, rewrite = std::move(rewrite)] {
    g_hold.rewriter = std::this_thread::get_id();
    rewrite();
    // A thread id can be reused once its thread ends, so a later thread must not match it.
    g_hold.rewriter = std::thread::id();
    done_ = true;
  });
  while (!g_hold.reached && !done_) std::this_thread::sleep_for(milliseconds(1));
}

HeldRewrite::~HeldRewrite() {
  // Released first, since joining a rewrite held without limit would never return.
  Release();
  Join();
}

void HeldRewrite::Release() {
  {
    const std::lock_guard lock(g_hold.mutex);
    g_hold.released = true;
  }
  g_hold.release.notify_all();
}

void HeldRewrite::Join() {
  if (thread_.joinable()) thread_.join();
}

bool HeldRewrite::Reached() const { return g_hold.reached; }

int HeldRewrite::Calls() const { return g_hold.calls; }

}  // namespace nvtest
