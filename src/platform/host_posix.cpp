// The POSIX host. "\" in the program's paths is the directory separator here, and the final
// name loses trailing blanks and dots as the Windows file system drops them, so a log list
// written on either host names the same files.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdio>  // renameat2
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

IoError MoveNoReplace(std::string_view from, std::string_view to) {
  if (auto err = AskFaultSeam(FileCall::Replace); err != IoError::None) return err;
  const std::string native_from = NativePath(from), native_to = NativePath(to);
  if (::renameat2(AT_FDCWD, native_from.c_str(), AT_FDCWD, native_to.c_str(), RENAME_NOREPLACE) !=
      0) {
    if (errno == EEXIST) return IoError::FileAlreadyOpen;
    if (errno != EINVAL && errno != ENOSYS) return OpenFailure(native_from, errno);
    // A file system that cannot refuse to replace in the rename itself: a second name, which
    // is never made over an existing one, then the first name taken away.
    if (::link(native_from.c_str(), native_to.c_str()) != 0) {
      return errno == EEXIST ? IoError::FileAlreadyOpen : OpenFailure(native_from, errno);
    }
    ::unlink(native_from.c_str());
  }
  FlushDirectoryOf(to);
  return IoError::None;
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

// The XDG base directory for a user's configuration, as every desktop program of the user finds
// it; the directories on the way are made as the XDG rules make them, private to the user.
bool UserProgramDirectory(std::string& dir) {
  std::string base;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
      const passwd* user = ::getpwuid(::getuid());
      if (!user || !user->pw_dir) return false;
      home = user->pw_dir;
    }
    base = std::string(home) + "/.config";
  }
  dir = base + "/nvtally";
  for (size_t slash = dir.find('/', 1); slash != std::string::npos;
       slash = dir.find('/', slash + 1)) {
    ::mkdir(dir.substr(0, slash).c_str(), 0700);
  }
  ::mkdir(dir.c_str(), 0755);
  return true;
}

std::string ArgumentText(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return text;
}

namespace {

std::string& BatchInterpreter() {
  static std::string program;
  return program;
}

// Starts the interpreter on the batch file, its standard output on `out` unless that is -1, and
// waits for the interpreter itself, which leaves as soon as it has handed the command on.
IoError SpawnInterpreter(std::string_view path, int out) {
  // A forked copy of this many-threaded process could hang on a lock another thread held; a
  // program of its own, spawned, starts clean. In a session of its own it outlives the windows.
  std::string native = NativePath(path);
  std::string interpreter =
      BatchInterpreter().empty()
          ? NativePath(JoinPath(ExecutableDirectory(), kCommandInterpreterName))
          : BatchInterpreter();
  char* argv[] = {interpreter.data(), native.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (out != -1) posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t child = -1;
  const int err = posix_spawn(&child, interpreter.c_str(), &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return FromErrno(err);
  int status = 0;
  waitpid(child, &status, 0);
  return IoError::None;
}

}  // namespace

IoError StartBatchFile(std::string_view path) { return SpawnInterpreter(path, -1); }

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

IoError StartBatchFileAndWait(std::string_view path, std::chrono::milliseconds longest) {
  const auto deadline = std::chrono::steady_clock::now() + longest;
  // The command's standard output is the one end of a pipe that nothing else holds: it is at its
  // end when every process of the command has gone, however the interpreter hands it on.
  int ended[2];
  if (pipe2(ended, O_CLOEXEC) != 0) return IoError::Other;
  const IoError err = SpawnInterpreter(path, ended[1]);
  close(ended[1]);
  while (err == IoError::None) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd end{ended[0], POLLIN, 0};
    const int ready = poll(&end, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char ignored[256];
    const ssize_t got = read(ended[0], ignored, sizeof ignored);
    if (got == 0 || (got < 0 && errno != EINTR)) break;
  }
  close(ended[0]);
  return err;
}

void SetBatchInterpreter(std::string_view program) { BatchInterpreter() = program; }

// A POSIX program always has the standard handles its parent gave it.
void UseParentConsole() {}

// A POSIX stream writes the bytes it is given, to a terminal as to a file.
void PrepareStandardStreams() {}

Date SystemToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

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
