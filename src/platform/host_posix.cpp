// The POSIX host. "\" in the program's paths is the directory separator here, and the final
// name loses trailing blanks and dots as the Windows file system drops them, so a log list
// written on either host names the same files.
#include <dlfcn.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/command_interpreter.h"
#include "platform/host.h"

namespace host {

namespace {

IoError FromErrno(int err) {
  switch (err) {
    case ENOENT:
      return IoError::FileNotFound;
    case ENOTDIR:
      return IoError::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EAGAIN:
    case ETXTBSY:
    case EISDIR:  // as Windows refuses to open a directory as a file
      return IoError::PermissionDenied;
    case ENAMETOOLONG:
    case EINVAL:
      return IoError::BadFileName;
    case ENOSPC:
    case EDQUOT:
      return IoError::DiskFull;
    case ENXIO:  // a pipe with nobody at its other end, a device that is not there
      return IoError::NotRegularFile;
    default:
      return IoError::Other;
  }
}

int Fd(const File& file) { return static_cast<int>(file.handle); }

// A missing directory on the way is "path not found", a missing last name "file not found".
IoError OpenFailure(const std::string& native, int err) {
  if (err != ENOENT) return FromErrno(err);
  const auto slash = native.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return IoError::FileNotFound;
  struct stat st {};
  if (stat(native.substr(0, slash).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    return IoError::PathNotFound;
  }
  return IoError::FileNotFound;
}

}  // namespace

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

IoError Seek(File& file, uint64_t offset) {
  if (!file.IsOpen()) return IoError::BadFileName;
  if (::lseek(Fd(file), static_cast<off_t>(offset), SEEK_SET) < 0) return FromErrno(errno);
  return IoError::None;
}

// Open file description locks belong to this open file, not to the process, so they behave as
// Windows locks do: a second open of the same file in this process is kept out as well.
IoError LockWhole(File& file) {
  if (!file.IsOpen()) return IoError::BadFileName;
  const int access = fcntl(Fd(file), F_GETFL) & O_ACCMODE;
  struct flock lock {};
  lock.l_type = access == O_RDONLY ? F_RDLCK : F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  if (fcntl(Fd(file), F_OFD_SETLK, &lock) != 0) return IoError::PermissionDenied;
  file.locked = true;
  return IoError::None;
}

void UnlockWhole(File& file) {
  if (!file.IsOpen() || !file.locked) return;
  struct flock lock {};
  lock.l_type = F_UNLCK;
  lock.l_whence = SEEK_SET;
  fcntl(Fd(file), F_OFD_SETLK, &lock);
  file.locked = false;
}

// The run locks are open file description locks too, one byte each.
IoError LockSlot(File& file, uint64_t slot) {
  if (!file.IsOpen()) return IoError::BadFileName;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(slot);
  lock.l_len = 1;
  if (fcntl(Fd(file), F_OFD_SETLK, &lock) != 0) return IoError::PermissionDenied;
  file.locked = true;
  return IoError::None;
}

bool SlotHeldElsewhere(File& file, uint64_t slot) {
  if (!file.IsOpen()) return false;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(slot);
  lock.l_len = 1;
  return fcntl(Fd(file), F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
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

// --- In-place rewrites of a live file ---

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

// --- end of in-place rewrites ---

std::string ExecutableDirectory() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  std::string exe(buffer, static_cast<size_t>(n));
  const auto slash = exe.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : exe.substr(0, slash);
}

std::string ExecutableName(std::string_view base) { return std::string(base); }

std::string ArgumentText(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return text;
}

IoError StartBatchFile(std::string_view path) {
  // A forked copy of this many-threaded process could hang on a lock another thread held; a
  // program of its own, spawned, starts clean. In a session of its own it outlives the windows.
  std::string native = NativePath(path);
  std::string interpreter = NativePath(JoinPath(ExecutableDirectory(), kCommandInterpreterName));
  char* argv[] = {interpreter.data(), native.data(), nullptr};
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t child = -1;
  const int err = posix_spawn(&child, interpreter.c_str(), nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (err != 0) return FromErrno(err);
  // It leaves as soon as it has handed the listing on: this waits for that moment, not the list.
  int status = 0;
  waitpid(child, &status, 0);
  return IoError::None;
}

IoError StartProgram(std::string_view path, const std::vector<std::string>& arguments) {
  const std::string native = NativePath(path);
  if (native.empty() || native.find('\0') != std::string::npos) return IoError::BadFileName;
  // Everything the child needs is made before the fork: after it, only exec and _exit.
  std::vector<std::string> strings{native};
  strings.insert(strings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  // The grandchild reports a failed exec through the pipe; a successful exec closes it empty.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return IoError::Other;
  const pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return IoError::Other;
  }
  if (child == 0) {
    // Two forks, so the program is nobody's child to wait for and leaves no zombie behind.
    if (fork() == 0) {
      setsid();
      execv(argv[0], argv.data());
      const int err = errno;
      (void)!write(report[1], &err, sizeof err);
    }
    _exit(0);
  }
  close(report[1]);
  int status = 0;
  waitpid(child, &status, 0);
  int err = 0;
  ssize_t got;
  do {
    got = read(report[0], &err, sizeof err);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof err)) return OpenFailure(native, err);
  return IoError::None;
}

// The interpreter here reads the program's bytes as they are.
bool BatchFileText(std::string_view line, std::string& text) {
  text = std::string(line);
  return true;
}

// A POSIX program always has the standard handles its parent gave it.
void UseParentConsole() {}

Date SystemToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

unsigned UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) != 0) return 1;
  return std::max(1, CPU_COUNT(&set));
}

void* OwnLibraryFunction(std::string_view file_name, const char* symbol, std::string& error) {
  const std::string path = NativePath(JoinPath(ExecutableDirectory(), file_name));
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* function = library ? dlsym(library, symbol) : nullptr;
  if (!function) {
    const char* why = dlerror();
    error = why ? why : "no such function";
  }
  return function;
}

// ---- Whether there is a display ------------------------------------------------------------
// The toolkit aborts the process when the display it is given cannot be reached, so the same
// connection is tried here first: a dead forwarded display or a name that resolves to nothing
// must be "no display", not a crash.

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The X client library is opened at run time, so that the batch run needs no X library on a
// server that has none; without it the toolkit could not reach X either.
bool XServerAnswers() {
  void* xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!xcb) return false;
  using Connect = void* (*)(const char*, int*);
  using HasError = int (*)(void*);
  using Disconnect = void (*)(void*);
  const auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
  const auto has_error = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
  const auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
  bool answers = false;
  if (connect && has_error && disconnect) {
    void* connection = connect(nullptr, nullptr);  // DISPLAY, with its authority, as Qt opens it
    answers = has_error(connection) == 0;
    disconnect(connection);
  }
  dlclose(xcb);
  return answers;
}

bool WaylandSocketThere() {
  const std::string wayland = Environment("WAYLAND_DISPLAY");
  if (wayland.empty()) return false;
  const std::string socket =
      wayland[0] == '/' ? wayland : Environment("XDG_RUNTIME_DIR") + "/" + wayland;
  struct stat st {};
  return stat(socket.c_str(), &st) == 0;
}

// Platforms that need no display server (offscreen, vnc, a frame buffer...) are left to the
// toolkit: they manage on their own.
bool PlatformHasDisplay(std::string_view name) {
  if (name == "xcb") return XServerAnswers();
  if (name == "wayland" || name == "wayland-egl") return WaylandSocketThere();
  return true;
}

}  // namespace

bool HasDisplay() {
  const std::string platforms = Environment("QT_QPA_PLATFORM");
  if (platforms.empty()) return WaylandSocketThere() || XServerAnswers();
  // "wayland;xcb" is tried in turn by the toolkit; "vnc:size=800x600" carries options.
  size_t start = 0;
  for (;;) {
    const size_t end = std::min(platforms.find(';', start), platforms.size());
    const std::string_view entry(platforms.data() + start, end - start);
    if (!entry.empty() && PlatformHasDisplay(entry.substr(0, entry.find(':')))) return true;
    if (end == platforms.size()) return false;
    start = end + 1;
  }
}

}  // namespace host
