// The POSIX host. "\" in the program's paths is the directory separator here, and the final
// name loses trailing blanks and dots as the Windows file system drops them, so a log list
// written on either host names the same files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/host_errors_posix.h"

namespace host {

std::string NativePath(std::string_view path) {
  std::string native(path);
  for (char& c : native) {
    if (c == '\\') c = '/';
  }
  const auto last = native.find_last_of('/');
  const size_t name_start = last == std::string::npos ? 0 : last + 1;
  while (native.size() > name_start && (native.back() == ' ' || native.back() == '.')) {
    // "." and ".." are names of their own, not a name with dots behind it.
    const std::string_view name(native.data() + name_start, native.size() - name_start);
    if (name == "." || name == "..") break;
    native.pop_back();
  }
  return native;
}

// The POSIX file system takes a name's bytes as they are, and so does SQLite on it.
std::string Utf8Path(std::string_view path) {
  const std::string native = NativePath(path);
  return native.find('\0') == std::string::npos ? native : std::string();
}

IoError Open(std::string_view path, OpenMode mode, File& file) {
  Close(file);
  const std::string native = NativePath(path);
  if (native.empty() || native.find('\0') != std::string::npos) return IoError::BadFileName;
  int flags = O_CLOEXEC;
  switch (mode) {
    case OpenMode::Read:
      flags |= O_RDWR;
      break;
    case OpenMode::ReadWrite:
      flags |= O_RDWR | O_CREAT;
      break;
    case OpenMode::Write:
      flags |= O_WRONLY | O_CREAT | O_TRUNC;
      break;
    case OpenMode::Append:
      flags |= O_WRONLY | O_CREAT | O_APPEND;
      break;
    case OpenMode::Update:
      flags |= O_RDWR;
      break;
    case OpenMode::CreateNew:
      flags |= O_RDWR | O_CREAT | O_EXCL;
      break;
  }
  // Without O_NONBLOCK the open of a pipe waits for its other end, for ever if none comes.
  int fd = ::open(native.c_str(), flags | O_NONBLOCK, 0666);
  if (fd < 0 && mode == OpenMode::Read &&
      (errno == EACCES || errno == EROFS || errno == EPERM || errno == ETXTBSY)) {
    fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  }
  if (fd < 0) return OpenFailure(native, errno);
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int err = errno;
    const bool stated = fstat(fd, &st) == 0;
    ::close(fd);
    if (!stated) return FromErrno(err);
    return S_ISDIR(st.st_mode) ? IoError::PermissionDenied : IoError::NotRegularFile;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  file.handle = fd;
  return IoError::None;
}

void Close(File& file) {
  if (!file.IsOpen()) return;
  UnlockWhole(file);
  ::close(Fd(file));
  file.handle = -1;
}

IoError Read(File& file, void* buffer, size_t size, size_t& got) {
  got = 0;
  if (!file.IsOpen()) return IoError::BadFileName;
  for (;;) {
    const ssize_t n = ::read(Fd(file), buffer, size);
    if (n >= 0) {
      got = static_cast<size_t>(n);
      return IoError::None;
    }
    if (errno != EINTR) return FromErrno(errno);
  }
}

IoError Write(File& file, const void* data, size_t size) {
  if (!file.IsOpen()) return IoError::BadFileName;
  if (auto err = AskFaultSeam(FileCall::Write); err != IoError::None) return err;
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(Fd(file), p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return FromErrno(errno);
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return IoError::None;
}

IoError ReadAt(File& file, uint64_t offset, void* buffer, size_t size, size_t& got) {
  got = 0;
  if (!file.IsOpen()) return IoError::BadFileName;
  char* p = static_cast<char*>(buffer);
  while (got < size) {
    const ssize_t n = ::pread(Fd(file), p + got, size - got, static_cast<off_t>(offset + got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return FromErrno(errno);
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return IoError::None;
}

IoError WriteAt(File& file, uint64_t offset, const void* data, size_t size) {
  if (!file.IsOpen()) return IoError::BadFileName;
  if (auto err = AskFaultSeam(FileCall::Write); err != IoError::None) return err;
  const char* p = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(Fd(file), p + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return FromErrno(errno);
    }
    done += static_cast<size_t>(n);
  }
  return IoError::None;
}

IoError Size(File& file, uint64_t& size) {
  size = 0;
  if (!file.IsOpen()) return IoError::BadFileName;
  struct stat st {};
  if (fstat(Fd(file), &st) != 0) return FromErrno(errno);
  size = static_cast<uint64_t>(st.st_size);
  return IoError::None;
}

IoError Flush(File& file) {
  if (!file.IsOpen()) return IoError::BadFileName;
  if (auto err = AskFaultSeam(FileCall::Flush); err != IoError::None) return err;
  if (::fsync(Fd(file)) != 0 && errno != EINVAL) return FromErrno(errno);
  return IoError::None;
}

IoError ReplacementTarget(std::string_view path, std::string& target) {
  const std::string native = NativePath(path);
  struct stat st {};
  if (::stat(native.c_str(), &st) != 0) {
    if (errno != ENOENT) return OpenFailure(native, errno);
    target = std::string(path);
    return IoError::None;
  }
  if (S_ISDIR(st.st_mode)) return IoError::PermissionDenied;
  if (!S_ISREG(st.st_mode)) return IoError::NotRegularFile;
  char* resolved = ::realpath(native.c_str(), nullptr);
  if (resolved == nullptr) return FromErrno(errno);
  target = resolved;
  std::free(resolved);
  return IoError::None;
}

void KeepModeAndGroup(File& fresh, std::string_view old_path) {
  struct stat st {};
  if (!fresh.IsOpen() || ::stat(NativePath(old_path).c_str(), &st) != 0) return;
  // The group first: changing it may clear the set-group bit, which the mode then restores.
  // A group this user is not in cannot be given; the file then keeps the user's own.
  [[maybe_unused]] const int grouped = fchown(Fd(fresh), static_cast<uid_t>(-1), st.st_gid);
  fchmod(Fd(fresh), st.st_mode & 07777);
}

bool Exists(std::string_view path) {
  struct stat st {};
  return stat(NativePath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

IoError Remove(std::string_view path) {
  if (auto err = AskFaultSeam(FileCall::Remove); err != IoError::None) return err;
  if (::unlink(NativePath(path).c_str()) != 0) return OpenFailure(NativePath(path), errno);
  return IoError::None;
}

IoError Replace(std::string_view from, std::string_view to) {
  if (auto err = AskFaultSeam(FileCall::Replace); err != IoError::None) return err;
  if (::rename(NativePath(from).c_str(), NativePath(to).c_str()) != 0) {
    return OpenFailure(NativePath(from), errno);
  }
  // The rename lives in the directory: until the directory is on the disk, a power cut could
  // bring the old file back after the program has gone on as if the new one were there.
  FlushDirectoryOf(to);
  return IoError::None;
}

// Name by name, as the system walks a path: a link's target takes its place before the names
// after it, so ".." after a link leaves the link's target, and a link to a file not there yet
// still leads to that file.
std::string ResolvedPath(std::string_view path) {
  std::string native = NativePath(path);
  if (!native.starts_with('/')) {
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd) != nullptr) native = std::string(cwd) + "/" + native;
  }
  std::vector<std::string> names;  // still to walk, the next one last
  const auto push_names = [&names](std::string_view text) {
    std::vector<std::string> in_order;
    size_t start = 0;
    while (start <= text.size()) {
      const size_t end = std::min(text.find('/', start), text.size());
      if (end > start) in_order.emplace_back(text.substr(start, end - start));
      start = end + 1;
    }
    names.insert(names.end(), in_order.rbegin(), in_order.rend());
  };
  push_names(native);
  constexpr int kMaxLinks = 40;  // as the system gives up on a loop of links
  int links = 0;
  std::string resolved;  // "" is the root
  while (!names.empty()) {
    const std::string name = std::move(names.back());
    names.pop_back();
    if (name == ".") continue;
    if (name == "..") {
      resolved.resize(resolved.empty() ? 0 : resolved.find_last_of('/'));
      continue;
    }
    const std::string next = resolved + "/" + name;
    struct stat st {};
    if (links < kMaxLinks && ::lstat(next.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
      const ssize_t got = ::readlink(next.c_str(), target.data(), target.size());
      if (got > 0 && static_cast<size_t>(got) < target.size()) {
        ++links;
        const std::string_view to(target.data(), static_cast<size_t>(got));
        if (to.starts_with('/')) resolved.clear();
        push_names(to);
        continue;
      }
    }
    resolved = next;
  }
  return resolved.empty() ? "/" : resolved;
}

IoError MakeDirectories(std::string_view path) {
  const std::string native = NativePath(path);
  // The directories above are only tried: one that cannot be made shows in the last step.
  for (size_t slash = native.find('/', 1); slash != std::string::npos;
       slash = native.find('/', slash + 1)) {
    ::mkdir(native.substr(0, slash).c_str(), 0777);
  }
  if (::mkdir(native.c_str(), 0777) != 0 && errno != EEXIST) return OpenFailure(native, errno);
  struct stat st {};
  return stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? IoError::None
                                                               : IoError::PathNotFound;
}

IoError SetSize(File& file, uint64_t size) {
  if (!file.IsOpen()) return IoError::BadFileName;
  if (auto err = AskFaultSeam(FileCall::SetSize); err != IoError::None) return err;
  while (::ftruncate(Fd(file), static_cast<off_t>(size)) != 0) {
    if (errno != EINTR)
      return errno == EFBIG || errno == ENOSPC ? IoError::Other : FromErrno(errno);
  }
  return IoError::None;
}

IoError Identity(File& file, std::string& id) {
  id.clear();
  if (!file.IsOpen()) return IoError::BadFileName;
  struct stat st {};
  if (fstat(Fd(file), &st) != 0) return FromErrno(errno);
  id = std::to_string(static_cast<unsigned long long>(st.st_dev)) + ":" +
       std::to_string(static_cast<unsigned long long>(st.st_ino));
  return IoError::None;
}

void FlushDirectoryOf(std::string_view path) {
  const std::string native = NativePath(path);
  const auto slash = native.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : native.substr(0, slash + 1);
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace host
