// Follows the board while the SysOp wants it: change notifications from the system for the
// listed logs, the log list and their directory, and a slow poll besides for file systems that
// give none (network shares). Each update reads the appends on a thread of its own, as a node's
// lock or a rewrite under way may keep a reader waiting, and then tallies the day on the
// window's thread, where the views are.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

#include "core/follow.h"
#include "core/program.h"

class QFileSystemWatcher;
class QThread;

namespace nv {

class LogFollower : public QObject {
 public:
  // On the window's thread: `changed` after the tally of a reading that found a change, then
  // `looked` after every reading.
  LogFollower(Program& program, std::function<void(const BoardTally&)> changed,
              std::function<void()> looked);
  ~LogFollower() override;

  // Starts following, with an update at once, or stops; the board's state goes with a stop, so
  // the next start reads every log from its start.
  void SetFollowing(bool on);
  bool following() const { return on_; }

 private:
  void Request();
  void Begin();
  void Finished();
  void Watch();

  Program& program_;
  std::function<void(const BoardTally&)> changed_;
  std::function<void()> looked_;
  bool on_ = false;
  bool again_ = false;  // a change came while a reading ran
  std::unique_ptr<FollowedBoard> board_;
  QThread* reading_ = nullptr;
  QFileSystemWatcher* watcher_ = nullptr;
  QTimer poll_;
  QTimer gather_;
};

}  // namespace nv
