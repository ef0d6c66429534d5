#include "windows/log_follower.h"

#include <QFileSystemWatcher>
#include <QStringList>
#include <QThread>

#include "core/work_files.h"
#include "platform/host.h"
#include "widgets/ansi_text.h"

namespace nv {

namespace {

QString WatchedPath(const std::string& path) { return FromAnsi(host::NativePath(path)); }

}  // namespace

LogFollower::LogFollower(Program& program, std::function<void(const BoardTally&)> changed,
                         std::function<void()> looked)
    : program_(program), changed_(std::move(changed)), looked_(std::move(looked)) {
  poll_.setInterval(kFollowPollMs);
  gather_.setSingleShot(true);
  gather_.setInterval(kFollowGatherMs);
  connect(&poll_, &QTimer::timeout, this, [this] { Request(); });
  connect(&gather_, &QTimer::timeout, this, [this] { Begin(); });
}

LogFollower::~LogFollower() {
  // A reading in its wait for a rewrite ends by itself; its board must outlive it. The threads
  // are the follower's children, so that a thread goes with it whether or not the end of its
  // reading was heard, or its deletion came round, before.
  if (reading_) reading_->wait();
}

void LogFollower::SetFollowing(bool on) {
  // A repeated call must not make a second watcher.
  if (on == on_) return;
  on_ = on;
  if (!on) {
    poll_.stop();
    gather_.stop();
    delete watcher_;
    watcher_ = nullptr;
    again_ = false;
    // A running reading still holds a raw pointer to the board, so then Finished drops it instead.
    if (!reading_) board_.reset();
    return;
  }
  watcher_ = new QFileSystemWatcher(this);
  connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this] { Request(); });
  connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { Request(); });
  poll_.start();
  Begin();
}

void LogFollower::Request() {
  if (!on_) return;
  if (reading_) {
    again_ = true;
  } else if (!gather_.isActive()) {
    // An active timer is not restarted, so steady writing cannot put off the update beyond 100 ms.
    gather_.start();
  }
}

void LogFollower::Begin() {
  if (!on_ || reading_) return;
  if (!board_) board_ = std::make_unique<FollowedBoard>();
  FollowedBoard* board = board_.get();
  const std::string log_path = program_.settings.log_path;
  const LogWaits waits = program_.log_waits;
  reading_ = QThread::create([board, log_path, waits] { ReadBoard(*board, log_path, waits); });
  reading_->setParent(this);
  connect(reading_, &QThread::finished, this, [this] { Finished(); });
  reading_->start(QThread::LowPriority);
}

void LogFollower::Finished() {
  reading_->deleteLater();
  reading_ = nullptr;
  if (!on_) {
    board_.reset();
    return;
  }
  Watch();
  // Nothing new: the views already show this moment.
  if (board_->changed) {
    const BoardTally tally = TallyBoard(*board_, program_);
    if (changed_) changed_(tally);
  }
  // Unless the window stopped following over a tally it could not write.
  if (on_ && looked_) looked_();
  if (again_) {
    again_ = false;
    Request();
  }
}

// A log deleted and written again is a new file to the system: its watch is made anew.
void LogFollower::Watch() {
  QStringList paths{WatchedPath(program_.settings.log_path),
                    WatchedPath(LogDir(program_.settings.log_path).LogList())};
  for (const FollowedBoard::Listed& listed : board_->listed) paths << WatchedPath(listed.path);
  const QStringList watched = watcher_->files() + watcher_->directories();
  QStringList missing;
  for (const QString& path : paths) {
    // The second test drops a path that occurs twice, such as the main log when the list names it
    // too.
    if (!watched.contains(path) && !missing.contains(path)) missing << path;
  }
  // Qt warns about an empty list. A file that does not exist yet is not added and is tried again
  // after the next reading.
  if (!missing.isEmpty()) watcher_->addPaths(missing);
}

}  // namespace nv
