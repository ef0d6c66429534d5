/*
 * Forks a child that takes the lock, reports 'y' or 'n' through one pipe and then blocks on the
 * other until the destructor writes to it. The constructor returns only after that report, so
 * `locked` is settled by then.
 */
#include "support/other_process_lock.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nvtest {

OtherProcessLock::OtherProcessLock(const std::string& path) {
  int ready[2], release[2];
  if (pipe(ready) != 0) return;
  if (pipe(release) != 0) return;
  child_ = fork();
  if (child_ == 0) {
    const int fd = open(path.c_str(), O_RDWR);
    // Zeroed l_start and l_len mean the whole file.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    char c = fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    (void)!read(release[0], &c, 1);
    _exit(0);
  }
  close(ready[1]);
  close(release[0]);
  release_ = release[1];
  char c = 0;
  locked = child_ > 0 && read(ready[0], &c, 1) == 1 && c == 'y';
  close(ready[0]);
}

OtherProcessLock::~OtherProcessLock() {
  if (child_ <= 0) return;
  (void)!write(release_, "x", 1);
  close(release_);
  waitpid(child_, nullptr, 0);
}

}  // namespace nvtest
