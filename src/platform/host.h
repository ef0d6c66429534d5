// The one interface between the program and its host. Everything that touches the operating
// system lives behind it, with one implementation per host, each in files by concern: the
// Win32 host's host_*_win32.cpp, the POSIX host's host_*_posix.cpp (and host_*_linux.cpp where
// it is Linux's own).
// Paths given to it are the program's own: a directory and a name joined with "\", as the
// BBS writes them. JoinPath and NativePath turn them into what the host takes.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The kinds of failure the program tells apart. Each operation maps them to its own style. A
// result is never dropped without a word: see Ignore. (clang-format 14 packs the enumerators
// after the attribute, hence the guard.)
// clang-format off
enum class [[nodiscard]] IoError {
  None,
  FileNotFound,
  FileAlreadyOpen,
  PastEnd,
  BadFileName,
  PermissionDenied,
  PathNotFound,
  DiskFull,        // no room left on the disk (or in the user's quota)
  NotRegularFile,  // a pipe, a device, a socket: never opened, as reading one may never end
  Other,
};
// clang-format on

// Drops a result on purpose. Every call says beside it why no one needs the result: a clean-up
// after a failure that is reported already, or a best effort that has a fallback.
inline void Ignore(IoError) {}

// The program's way of naming a file: directory + "\" + name.
std::string JoinPath(std::string_view dir, std::string_view name);

// A program path as the host's file system takes it.
std::string NativePath(std::string_view path);

// The same in UTF-8, for a library that takes its file names so (SQLite); empty when the path
// cannot be a file's.
std::string Utf8Path(std::string_view path);

enum class OpenMode {
  Read,       // existing file, read only (read-write when allowed, so it can be locked)
  ReadWrite,  // random access; a missing file is created empty
  Write,      // created, or emptied when it exists
  Append,     // created when missing; writes go to the end
  Update,     // existing file, read-write, nothing cut; others may go on reading and writing it
  CreateNew,  // read-write, created; fails when the file is there already
};

// An open file. Closing is explicit or happens when it goes out of scope; a lock taken on it is
// released first.
struct File {
  intptr_t handle = -1;
  bool locked = false;

  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  ~File();

  bool IsOpen() const { return handle != -1; }
};

IoError Open(std::string_view path, OpenMode mode, File& file);
void Close(File& file);

// Sequential read of up to `size` bytes; `got` is 0 at the end of the file.
IoError Read(File& file, void* buffer, size_t size, size_t& got);
// Sequential write of all `size` bytes.
IoError Write(File& file, const void* data, size_t size);
IoError ReadAt(File& file, uint64_t offset, void* buffer, size_t size, size_t& got);
IoError WriteAt(File& file, uint64_t offset, const void* data, size_t size);
IoError Size(File& file, uint64_t& size);
IoError Flush(File& file);  // to the disk, so a rename that follows cannot expose a short file

// Opening refuses anything but a regular file (a link to one is fine) and never waits on the
// thing opened: a pipe or a device named where a file belongs is NotRegularFile.

// A lock over the whole file against every other open of it, in this process or another. An
// exclusive lock (a writer's) keeps out every other lock; a shared one (a reader's) keeps out
// only exclusive ones, so readers never wait on each other. Never waits: a lock held elsewhere
// is PermissionDenied.
enum class LockKind { Exclusive, Shared };
IoError LockWhole(File& file, LockKind kind = LockKind::Exclusive);
void UnlockWhole(File& file);

// How long a lock that a BBS node or the server holds is waited for: their writers hold it for
// milliseconds, so a lock still held after this is taken for one that will not be let go soon.
inline constexpr std::chrono::milliseconds kLockWait{5000};

// LockWhole, retried every few milliseconds until `bound` has passed; the last answer counts.
IoError LockWholeWaiting(File& file, std::chrono::milliseconds bound = kLockWait,
                         LockKind kind = LockKind::Exclusive);

// Run locks: byte `slot` of an open file (opened for writing), locked against every other open of
// the same file, never waiting. The system lets go of it with the file's close, also when the
// process is killed, so a lock can never be left behind.
IoError LockSlot(File& file, uint64_t slot);
// Whether another open of the file holds byte `slot` locked.
bool SlotHeldElsewhere(File& file, uint64_t slot);

// The file that a replacement of `path` takes the place of: where a symbolic link leads, so the
// SysOp's link stays a link. A pipe or a device is never replaced (NotRegularFile), nor a
// directory (PermissionDenied); a missing file is made at `path`.
IoError ReplacementTarget(std::string_view path, std::string& target);

// Gives `fresh`, written to replace the file at `old_path`, that file's permissions and group, so
// whoever could read the old file can read the new one. Nothing to do when there is no old file.
void KeepModeAndGroup(File& fresh, std::string_view old_path);

// --- In-place rewrites of a live file ---

// Cuts the file to `size` bytes, or extends it with zero bytes to that size.
IoError SetSize(File& file, uint64_t size);

// What tells this file apart from any other on the host, whatever names it has now; the same
// text for every handle on it.
IoError Identity(File& file, std::string& id);

// Puts the directory entry of `path` on the disk, so a power cut cannot take back its creation.
void FlushDirectoryOf(std::string_view path);

// A test puts a seam here that is asked before every call that changes a file: it may end the
// process there, or give the failure the call then reports. nullptr removes it.
enum class FileCall { Write, Flush, SetSize, Remove, Replace };
using FaultSeam = IoError (*)(FileCall call);
void SetFaultSeam(FaultSeam seam);
IoError AskFaultSeam(FileCall call);

// Gives the file at `from` the name `to` in one step, failing (FileAlreadyOpen) when `to` is
// there already, which is never replaced; the change of name is on the disk when it returns. A
// file written whole under a name of its own and moved so is whole from the moment `to` can be
// seen. The fault seam is asked as for Replace.
IoError MoveNoReplace(std::string_view from, std::string_view to);

// --- end of in-place rewrites ---

bool Exists(std::string_view path);
IoError Remove(std::string_view path);
// Puts `from` in the place of `to` in one step: at every instant `to` is the old or the new file.
// The change of name is on the disk when it returns.
IoError Replace(std::string_view from, std::string_view to);
// Where `path` leads as the host resolves it, to tell whether two paths name one file: every
// symbolic link followed, "." and ".." taken out, and on Windows letters of one case. A file that
// is not there yet is named by its directory, so resolved, and its name. Only for comparing
// (equal texts name the same file); the text ends in the name the file has in its directory.
std::string ResolvedPath(std::string_view path);

// The names of the regular files in the directory `dir` (a link to one counts), in no order.
IoError ListFiles(std::string_view dir, std::vector<std::string>& names);

// Makes the directory `path` and any missing directory above it; one that is there is fine.
IoError MakeDirectories(std::string_view path);

// The directory that holds the program's executable, in the program's own path form: where its
// companion programs and the bundled help file lie.
std::string ExecutableDirectory();

// The file a package puts beside the programs it installs. Their directory is then the system's,
// where no user may write, so each user's NVTALLY.INI lies in a directory of the user's own.
inline constexpr char kPackageMarkName[] = "nvtally.package";

// Whether the running program was installed by a package: the mark lies beside it.
bool InstalledByPackage();

// Where NVTALLY.INI lies: the directory in NVTALLY_DIR when a launcher set it (one directory per
// BBS, with the programs installed once elsewhere); for a program installed by a package, the
// user's own directory ($XDG_CONFIG_HOME/nvtally, or ~/.config/nvtally), made when missing; the
// executable's directory otherwise.
std::string ProgramDirectory();

// The file name of the program `base` on this host ("nvtally-help", "nvtally-help.exe").
std::string ExecutableName(std::string_view base);

// The whole text after the program's name on the command line.
std::string ArgumentText(int argc, char** argv);

// Starts a one-line batch file through the command interpreter as a separate process, minimized
// and not activated, and does not wait for it.
IoError StartBatchFile(std::string_view path);

// Starts the program at `path` as a process of its own with `arguments`, each handed to it as one
// argument exactly as it stands (no command interpreter sees them), and does not wait for it.
// FileNotFound when there is no such program; the error of the start otherwise.
IoError StartProgram(std::string_view path, const std::vector<std::string>& arguments);

// A line of a batch file as the host's command interpreter must read it, from the program's
// text in the ANSI code page. Windows' cmd reads a batch file in the console's OEM code page and
// takes "%" as the start of a variable, so the line is converted and each "%" doubled; elsewhere
// it stays as it is. False when a character has no equivalent the interpreter could read.
bool BatchFileText(std::string_view line, std::string& text);

// StartBatchFile, then waits until the batch file's command has ended, but no longer than
// `longest`: a command still running then goes on by itself. For a caller that reads at once
// what the command writes.
IoError StartBatchFileAndWait(std::string_view path, std::chrono::milliseconds longest);

// A test names the program that runs batch files in place of the host's command interpreter; it
// is started with the batch file's path as its one argument. Empty restores the host's.
void SetBatchInterpreter(std::string_view program);

// Sends a batch run's messages to the console of the process that started it (a BBS event's
// batch file, a prompt), for a program that has no console of its own; standard handles that the
// parent redirected stay as they are.
void UseParentConsole();

// Makes what the program writes to standard output and standard error read the same wherever it
// goes: a console shows the characters of the ANSI code page the text is in, whatever the
// console's own code page; a file or a pipe gets the bytes as written, line ends included.
// Called at the start of a program whose messages may name files, after UseParentConsole.
void PrepareStandardStreams();

struct Date {
  int year = 1970;
  int month = 1;
  int day = 1;
  friend bool operator==(const Date&, const Date&) = default;
};

// Today's date from the system clock, unless a test has put a clock of its own in place.
Date Today();
using Clock = Date (*)();
void SetClock(Clock clock);  // nullptr restores the system clock

// Whether a window system is there to show windows on.
bool HasDisplay();

// Whether standard error goes to a terminal (a person watching) rather than a file or a pipe.
bool StandardErrorIsTerminal();

// How many processors this process may run on (its affinity, where the host has one); at least 1.
unsigned UsableProcessors();

// --- Following files, for a program that runs until it is stopped ---

// Notice of changes to files by any process: a write, a file made, removed or renamed over.
// It watches the directories the files lie in and tells only of the files it was given (on
// Windows, of anything in their directories). A file system that sends no notices (a network
// share) tells of nothing, so a follower looks again now and then besides.
class ChangeWatch {
 public:
  ChangeWatch();
  ~ChangeWatch();
  ChangeWatch(const ChangeWatch&) = delete;
  ChangeWatch& operator=(const ChangeWatch&) = delete;

  // Watches these files from now on, in place of those watched before; a file that is not there
  // yet is watched for its making, as long as its directory is there.
  void Watch(const std::vector<std::string>& paths);
  // Waits until a watched file changes (true), a stop is asked for (StopRequested), or `longest`
  // has passed. A change that came since the last wait counts at once.
  bool Wait(std::chrono::milliseconds longest);

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// From this call on, the requests to end the process that a service manager or a console sends
// (SIGTERM, SIGINT and SIGHUP; Ctrl+C, Ctrl+Break and the console's close, a log-off or a
// shutdown) no longer end it at once: StopRequested tells of them, and ChangeWatch::Wait returns.
// On Windows the system ends the process a few seconds after a close, a log-off or a shutdown.
void CatchStopRequests();
bool StopRequested();

// This process's number, as the system's tools show it.
unsigned long ProcessId();

// The function `symbol` of the program's own library `file_name`, which lies beside the
// executable, loaded on first use (the windows, where they are a library of their own); nullptr
// when it cannot be had, with the host's reason in `error`.
void* OwnLibraryFunction(std::string_view file_name, const char* symbol, std::string& error);

}  // namespace host
