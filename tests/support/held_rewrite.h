// A rewrite (a trim, an editor's save) run on a thread of its own and held for a while at one of
// its calls that change a file, so that a reader meets it in the middle. Only the rewrite's own
// thread is held: a reader beside it writes files too.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <thread>

#include "support/fault_seam.h"

namespace nvtest {

// A hold that lasts until Release(), however long that takes.
inline constexpr std::chrono::milliseconds kHoldUntilReleased = std::chrono::milliseconds::max();

class HeldRewrite {
 public:
  // Runs `rewrite`, holding it for `hold` at its `at`th call that changes a file (counted from
  // 0; -1 never), and returns once the hold is reached or the rewrite has ended.
  HeldRewrite(std::function<void()> rewrite, int at, std::chrono::milliseconds hold);
  // Releases the hold and waits for the rewrite to end.
  ~HeldRewrite();
  HeldRewrite(const HeldRewrite&) = delete;
  HeldRewrite& operator=(const HeldRewrite&) = delete;

  bool Reached() const;
  // Ends the hold now, if it is on or still to come: a test that holds a rewrite until a reader
  // is through, however long the reader takes on a loaded machine.
  void Release();
  // How many calls that change a file the rewrite has made so far.
  int Calls() const;
  void Join();

 private:
  ScopedFaultSeam seam_;
  std::atomic<bool> done_ = false;
  std::thread thread_;
};

}  // namespace nvtest
