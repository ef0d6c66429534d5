// The Win32 host. The program's "\" paths are what Windows takes, and every name is in the ANSI
// code page, as the BBS writes them, so the ANSI (A) functions take the bytes as they are.
// Files are opened sharing read, write and delete: the BBS goes on writing, renaming or deleting
// its logs while they are read here. (A file that another program holds open cannot be replaced
// all the same: Windows refuses that whatever the sharing.)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host.h"

namespace host {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kMaxChunk = 1u << 30;  // one ReadFile or WriteFile at most

IoError FromWin32(DWORD err) {
  switch (err) {
    case ERROR_FILE_NOT_FOUND:
      return IoError::FileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return IoError::PathNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return IoError::PermissionDenied;
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
      return IoError::BadFileName;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return IoError::DiskFull;
    default:
      return IoError::Other;
  }
}

IoError LastError() { return FromWin32(GetLastError()); }

HANDLE Handle(const File& file) { return reinterpret_cast<HANDLE>(file.handle); }

OVERLAPPED At(uint64_t offset) {
  OVERLAPPED ov{};
  ov.Offset = static_cast<DWORD>(offset);
  ov.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return ov;
}

// Positional reads and writes leave the file pointer where it was, as they do on POSIX, so that
// sequential and random access can share a file.
struct KeepFilePointer {
  explicit KeepFilePointer(HANDLE h) : handle(h) {
    kept = SetFilePointerEx(handle, LARGE_INTEGER{}, &position, FILE_CURRENT) != 0;
  }
  ~KeepFilePointer() {
    if (kept) SetFilePointerEx(handle, position, nullptr, FILE_BEGIN);
  }
  HANDLE handle;
  LARGE_INTEGER position{};
  bool kept = false;
};

// A path for the ANSI functions. One with a NUL inside becomes empty, which names no file, rather
// than the file that its first part names.
std::string ApiPath(std::string_view path) {
  return path.find('\0') == std::string_view::npos ? std::string(path) : std::string();
}

}  // namespace

// Windows takes "/" as well as "\", so a path stays as the program or the SysOp wrote it, and a
// message names it so.
std::string NativePath(std::string_view path) { return std::string(path); }

IoError Open(std::string_view path, OpenMode mode, File& file) {
  Close(file);
  const std::string native = ApiPath(path);
  if (native.empty()) return IoError::BadFileName;
  DWORD access = GENERIC_READ;
  DWORD disposition = OPEN_EXISTING;
  switch (mode) {
    case OpenMode::Read:
      break;
    case OpenMode::ReadWrite:
      access = GENERIC_READ | GENERIC_WRITE;
      disposition = OPEN_ALWAYS;
      break;
    case OpenMode::Write:
      access = GENERIC_WRITE;
      disposition = CREATE_ALWAYS;
      break;
    case OpenMode::Append:
      // Without FILE_WRITE_DATA every write goes to the end, however others write the file too.
      access = FILE_READ_DATA | FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
      disposition = OPEN_ALWAYS;
      break;
    case OpenMode::Update:
      access = GENERIC_READ | GENERIC_WRITE;
      break;
    case OpenMode::CreateNew:
      access = GENERIC_READ | GENERIC_WRITE;
      disposition = CREATE_NEW;
      break;
  }
  // A directory opened this way fails with ERROR_ACCESS_DENIED, as it should.
  const HANDLE h = CreateFileA(native.c_str(), access, kShareAll, nullptr, disposition,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastError();
  // A pipe or a device (CON, NUL, COM1) named where a file belongs is never read or written.
  if (GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    return IoError::NotRegularFile;
  }
  file.handle = reinterpret_cast<intptr_t>(h);
  return IoError::None;
}

void Close(File& file) {
  if (!file.IsOpen()) return;
  UnlockWhole(file);
  CloseHandle(Handle(file));
  file.handle = -1;
}

IoError Read(File& file, void* buffer, size_t size, size_t& got) {
  got = 0;
  if (!file.IsOpen()) return IoError::BadFileName;
  DWORD n = 0;
  if (!ReadFile(Handle(file), buffer, static_cast<DWORD>(std::min<size_t>(size, kMaxChunk)), &n,
                nullptr)) {
    const DWORD err = GetLastError();
    return err == ERROR_HANDLE_EOF ? IoError::None : FromWin32(err);
  }
  got = n;
  return IoError::None;
}

IoError Write(File& file, const void* data, size_t size) {
  if (!file.IsOpen()) return IoError::BadFileName;
  if (auto err = AskFaultSeam(FileCall::Write); err != IoError::None) return err;
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    DWORD n = 0;
    if (!WriteFile(Handle(file), p, static_cast<DWORD>(std::min<size_t>(size, kMaxChunk)), &n,
                   nullptr)) {
      return LastError();
    }
    p += n;
    size -= n;
  }
  return IoError::None;
}

IoError ReadAt(File& file, uint64_t offset, void* buffer, size_t size, size_t& got) {
  got = 0;
  if (!file.IsOpen()) return IoError::BadFileName;
  KeepFilePointer keep(Handle(file));
  char* p = static_cast<char*>(buffer);
  while (got < size) {
    OVERLAPPED ov = At(offset + got);
    DWORD n = 0;
    if (!ReadFile(Handle(file), p + got,
                  static_cast<DWORD>(std::min<size_t>(size - got, kMaxChunk)), &n, &ov)) {
      const DWORD err = GetLastError();
      if (err == ERROR_HANDLE_EOF) break;
      return FromWin32(err);
    }
    if (n == 0) break;
    got += n;
  }
  return IoError::None;
}

IoError WriteAt(File& file, uint64_t offset, const void* data, size_t size) {
  if (!file.IsOpen()) return IoError::BadFileName;
  if (auto err = AskFaultSeam(FileCall::Write); err != IoError::None) return err;
  KeepFilePointer keep(Handle(file));
  const char* p = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    OVERLAPPED ov = At(offset + done);
    DWORD n = 0;
    if (!WriteFile(Handle(file), p + done,
                   static_cast<DWORD>(std::min<size_t>(size - done, kMaxChunk)), &n, &ov)) {
      return LastError();
    }
    done += n;
  }
  return IoError::None;
}

IoError Size(File& file, uint64_t& size) {
  size = 0;
  if (!file.IsOpen()) return IoError::BadFileName;
  LARGE_INTEGER length{};
  if (!GetFileSizeEx(Handle(file), &length)) return LastError();
  size = static_cast<uint64_t>(length.QuadPart);
  return IoError::None;
}

IoError Flush(File& file) {
  if (!file.IsOpen()) return IoError::BadFileName;
  if (auto err = AskFaultSeam(FileCall::Flush); err != IoError::None) return err;
  // A file open for reading only has nothing to flush, and Windows refuses to try.
  if (!FlushFileBuffers(Handle(file)) && GetLastError() != ERROR_ACCESS_DENIED) return LastError();
  return IoError::None;
}

// Windows locks belong to the handle: while it holds an exclusive lock, every other handle on the
// file, in this process or another, fails to read or write it with ERROR_LOCK_VIOLATION; a
// shared lock keeps them from writing only. The range runs past any end the file may grow to.
IoError LockWhole(File& file, LockKind kind) {
  if (!file.IsOpen()) return IoError::BadFileName;
  OVERLAPPED ov = At(0);
  const DWORD exclusive = kind == LockKind::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0;
  if (!LockFileEx(Handle(file), exclusive | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                  &ov)) {
    return IoError::PermissionDenied;
  }
  file.locked = true;
  return IoError::None;
}

void UnlockWhole(File& file) {
  if (!file.IsOpen() || !file.locked) return;
  OVERLAPPED ov = At(0);
  UnlockFileEx(Handle(file), 0, MAXDWORD, MAXDWORD, &ov);
  file.locked = false;
}

// A run lock is a one-byte range; the system drops it with the handle.
IoError LockSlot(File& file, uint64_t slot) {
  if (!file.IsOpen()) return IoError::BadFileName;
  OVERLAPPED ov = At(slot);
  if (!LockFileEx(Handle(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                  &ov)) {
    return IoError::PermissionDenied;
  }
  return IoError::None;
}

bool SlotHeldElsewhere(File& file, uint64_t slot) {
  if (!file.IsOpen()) return false;
  OVERLAPPED ov = At(slot);
  if (!LockFileEx(Handle(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                  &ov)) {
    return true;
  }
  OVERLAPPED again = At(slot);
  UnlockFileEx(Handle(file), 0, 1, 0, &again);
  return false;
}

IoError ReplacementTarget(std::string_view path, std::string& target) {
  const DWORD attributes = GetFileAttributesA(ApiPath(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return IoError::PermissionDenied;
  }
  target = std::string(path);
  return IoError::None;
}

// A file made in a directory takes that directory's permissions, as the old one did.
void KeepModeAndGroup(File&, std::string_view) {}

bool Exists(std::string_view path) {
  const DWORD attributes = GetFileAttributesA(ApiPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

IoError Remove(std::string_view path) {
  if (auto err = AskFaultSeam(FileCall::Remove); err != IoError::None) return err;
  if (!DeleteFileA(ApiPath(path).c_str())) return LastError();
  return IoError::None;
}

IoError Replace(std::string_view from, std::string_view to) {
  if (auto err = AskFaultSeam(FileCall::Replace); err != IoError::None) return err;
  if (!MoveFileExA(ApiPath(from).c_str(), ApiPath(to).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return LastError();
  }
  return IoError::None;
}

namespace {

// The system's own name of a file or directory that is there: links and junctions followed,
// short names made long. Empty when it is not there.
std::wstring FinalPath(const std::wstring& path) {
  const HANDLE h = CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  constexpr DWORD kFlags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
  std::wstring final_path(MAX_PATH, L'\0');
  DWORD n = GetFinalPathNameByHandleW(h, final_path.data(), MAX_PATH, kFlags);
  if (n >= MAX_PATH) {
    final_path.resize(n);
    n = GetFinalPathNameByHandleW(h, final_path.data(), n, kFlags);
  }
  CloseHandle(h);
  final_path.resize(n < final_path.size() ? n : 0);
  return final_path;
}

}  // namespace

std::string ResolvedPath(std::string_view path) {
  const std::string ansi = ApiPath(path);
  std::wstring wide(ansi.size(), L'\0');
  wide.resize(
      static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()),
                                              wide.data(), static_cast<int>(wide.size()))));
  // As every file function takes a path: absolute, "." and ".." out, "/" as "\", and the
  // trailing dots and blanks of the last name dropped.
  std::wstring full(GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr), L'\0');
  const DWORD got =
      GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  full.resize(got < full.size() ? got : 0);
  // The longest beginning that is there is resolved by the system; the names after it are not
  // there, so no link can stand among them.
  std::wstring head = full, tail, resolved;
  for (;;) {
    resolved = FinalPath(head);
    if (!resolved.empty()) break;
    const size_t slash = head.find_last_of(L'\\');
    if (slash == std::wstring::npos || slash + 1 >= head.size()) {
      resolved = head;
      break;
    }
    tail = tail.empty() ? head.substr(slash + 1) : head.substr(slash + 1) + L'\\' + tail;
    head.resize(slash);
    if (head.ends_with(L':')) head += L'\\';  // "C:" alone is the drive's current directory
  }
  if (!tail.empty()) {
    if (!resolved.ends_with(L'\\')) resolved += L'\\';
    resolved += tail;
  }
  CharUpperBuffW(resolved.data(), static_cast<DWORD>(resolved.size()));
  std::string text(resolved.size() * 3, '\0');
  text.resize(static_cast<size_t>(
      WideCharToMultiByte(CP_UTF8, 0, resolved.data(), static_cast<int>(resolved.size()),
                          text.data(), static_cast<int>(text.size()), nullptr, nullptr)));
  return text;
}

IoError MakeDirectories(std::string_view path) {
  const std::string api = ApiPath(path);
  // The directories above are only tried: one that cannot be made shows in the last step.
  for (size_t slash = api.find_first_of("\\/", 1); slash != std::string::npos;
       slash = api.find_first_of("\\/", slash + 1)) {
    CreateDirectoryA(api.substr(0, slash).c_str(), nullptr);
  }
  if (!CreateDirectoryA(api.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    return LastError();
  }
  const DWORD attributes = GetFileAttributesA(api.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
             ? IoError::None
             : IoError::PathNotFound;
}

// --- In-place rewrites of a live file ---

IoError SetSize(File& file, uint64_t size) {
  if (!file.IsOpen()) return IoError::BadFileName;
  if (auto err = AskFaultSeam(FileCall::SetSize); err != IoError::None) return err;
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
  if (!SetFileInformationByHandle(Handle(file), FileEndOfFileInfo, &end, sizeof end)) {
    return LastError();
  }
  return IoError::None;
}

IoError Identity(File& file, std::string& id) {
  id.clear();
  if (!file.IsOpen()) return IoError::BadFileName;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(Handle(file), &info)) return LastError();
  id = std::to_string(info.dwVolumeSerialNumber) + ":" +
       std::to_string((static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
  return IoError::None;
}

// MOVEFILE_WRITE_THROUGH and the file system's own journal keep directory entries; there is no
// handle on a directory to flush.
void FlushDirectoryOf(std::string_view) {}

IoError MoveNoReplace(std::string_view from, std::string_view to) {
  if (auto err = AskFaultSeam(FileCall::Replace); err != IoError::None) return err;
  if (!MoveFileExA(ApiPath(from).c_str(), ApiPath(to).c_str(), MOVEFILE_WRITE_THROUGH)) {
    const DWORD err = GetLastError();
    return err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS ? IoError::FileAlreadyOpen
                                                                   : FromWin32(err);
  }
  return IoError::None;
}

// --- end of in-place rewrites ---

// No package installs the program on Windows: NVTALLY.INI lies beside it.
bool UserProgramDirectory(std::string&) { return false; }

std::string ExecutableDirectory() {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return ".";
    if (n < buffer.size()) {
      const std::string exe(buffer.data(), n);
      const auto slash = exe.find_last_of("\\/");
      // "C:\nvtally.exe" gives "C:", which JoinPath turns back into "C:\NVTALLY.INI".
      return slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::string ExecutableName(std::string_view base) { return std::string(base) + ".exe"; }

// The command line as Windows keeps it, after the program's name and the blanks that follow it;
// the rest is taken as typed, quotes and all.
std::string ArgumentText(int, char**) {
  const std::string_view line = GetCommandLineA();
  size_t i = 0;
  if (!line.empty() && line[0] == '"') {
    const auto close = line.find('"', 1);
    i = close == std::string_view::npos ? line.size() : close + 1;
  } else {
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
  }
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  return std::string(line.substr(i));
}

namespace {

std::string& BatchInterpreter() {
  static std::string program;
  return program;
}

// Starts the batch file through the interpreter; the process's handle goes to `process_handle` when
// it is wanted, and is closed otherwise.
IoError LaunchBatchFile(std::string_view path, HANDLE* process_handle) {
  // cmd.exe reads a "/" as the start of a switch.
  std::string native = ApiPath(path);
  std::replace(native.begin(), native.end(), '/', '\\');
  if (native.empty() || native.find('"') != std::string::npos) {
    return IoError::BadFileName;
  }
  // The interpreter from the system directory, not whatever cmd.exe the current directory holds.
  char system_dir[MAX_PATH];
  const UINT n = GetSystemDirectoryA(system_dir, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return IoError::Other;
  std::string interpreter = std::string(system_dir, n) + "\\cmd.exe";
  // cmd strips the outer pair of quotes and keeps the inner pair, so "&", "(" or "^" in the
  // path stay part of the name and never start a command of their own.
  std::string command = "cmd.exe /c \"\"" + native + "\"\"";
  if (!BatchInterpreter().empty()) {
    interpreter = BatchInterpreter();
    command = "\"" + interpreter + "\" \"" + native + "\"";
  }

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWMINNOACTIVE;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(interpreter.c_str(), command.data(), nullptr, nullptr, FALSE,
                      CREATE_NEW_CONSOLE, nullptr, nullptr, &startup, &process)) {
    return LastError();
  }
  CloseHandle(process.hThread);
  if (process_handle) {
    *process_handle = process.hProcess;
  } else {
    CloseHandle(process.hProcess);
  }
  return IoError::None;
}

}  // namespace

IoError StartBatchFile(std::string_view path) { return LaunchBatchFile(path, nullptr); }

namespace {

// One argument as the C runtime of the started program splits it again: in quotes, with each run
// of backslashes before a quote (or before the closing quote) doubled and the quote escaped.
void AppendArgument(std::string& line, const std::string& argument) {
  line += " \"";
  size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    line += c;
  }
  line.append(2 * backslashes, '\\');
  line += '"';
}

}  // namespace

IoError StartProgram(std::string_view path, const std::vector<std::string>& arguments) {
  const std::string native = ApiPath(path);
  if (native.empty() || native.find('"') != std::string::npos) return IoError::BadFileName;
  std::string line = "\"" + native + "\"";
  for (const std::string& argument : arguments) AppendArgument(line, argument);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // The program by its full path, never looked for along the search path.
  if (!CreateProcessA(native.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return LastError();
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return IoError::None;
}

bool BatchFileText(std::string_view line, std::string& text) {
  text.clear();
  std::string escaped;
  for (const char c : line) {
    escaped += c;
    if (c == '%') escaped += '%';  // "%%" is a plain "%" to cmd, inside quotes too
  }
  if (escaped.empty()) return true;
  const int size = static_cast<int>(escaped.size());
  const int wide_size =
      MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, escaped.data(), size, nullptr, 0);
  if (wide_size <= 0) return false;
  std::wstring wide(static_cast<size_t>(wide_size), L'\0');
  MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, escaped.data(), size, wide.data(), wide_size);
  // No best fit: a plain letter in place of an accented one that the OEM code page lacks would
  // name another directory, so such a letter fails instead.
  BOOL defaulted = FALSE;
  const int oem_size = WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, wide.data(), wide_size,
                                           nullptr, 0, nullptr, &defaulted);
  if (oem_size <= 0 || defaulted) return false;
  text.resize(static_cast<size_t>(oem_size));
  WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, wide.data(), wide_size, text.data(), oem_size,
                      nullptr, &defaulted);
  return !defaulted;
}

// cmd runs the listing itself and ends with it.
IoError StartBatchFileAndWait(std::string_view path, std::chrono::milliseconds longest) {
  HANDLE process = nullptr;
  const IoError err = LaunchBatchFile(path, &process);
  if (err != IoError::None) return err;
  WaitForSingleObject(process, static_cast<DWORD>(std::max<long long>(longest.count(), 0)));
  CloseHandle(process);
  return IoError::None;
}

void SetBatchInterpreter(std::string_view program) { BatchInterpreter() = program; }

void UseParentConsole() {
  // A handle the parent passed on (a redirection to a file or a pipe) is a real file; without
  // one a program of the GUI subsystem has none.
  const auto passed_on = [](DWORD which) {
    const HANDLE h = GetStdHandle(which);
    return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
  };
  const bool out = passed_on(STD_OUTPUT_HANDLE);
  const bool err = passed_on(STD_ERROR_HANDLE);
  if ((out && err) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!out) std::freopen("CONOUT$", "w", stdout);
  if (!err) std::freopen("CONOUT$", "w", stderr);
}

namespace {

// Messages are the program's text in the ANSI code page; a console shows bytes in its own (OEM)
// one, so "Café" read "CafΘ" in cmd. What the C runtime writes to a console stream goes through
// a pipe to a thread that hands it to the console as UTF-16, which the console shows right
// whatever its code page.
struct ConsoleRelay {
  FILE* stream = nullptr;
  HANDLE console = INVALID_HANDLE_VALUE;
  HANDLE pipe = INVALID_HANDLE_VALUE;  // the reading end
  HANDLE thread = nullptr;
  int console_fd = -1;  // the stream's own console descriptor, put back at the end
};
ConsoleRelay relays[2];

DWORD WINAPI RelayToConsole(void* context) {
  ConsoleRelay& relay = *static_cast<ConsoleRelay*>(context);
  std::string pending;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(relay.pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    pending.append(buffer, got);
    // A double-byte code page's lead byte waits for its second byte.
    size_t whole = 0;
    while (whole < pending.size()) {
      const size_t step = IsDBCSLeadByte(static_cast<BYTE>(pending[whole])) ? 2 : 1;
      if (whole + step > pending.size()) break;
      whole += step;
    }
    if (whole == 0) continue;
    const int size = static_cast<int>(whole);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    const int wide_size = MultiByteToWideChar(CP_ACP, 0, pending.data(), size, wide.data(), size);
    for (int done = 0; done < wide_size;) {
      DWORD written = 0;
      if (!WriteConsoleW(relay.console, wide.data() + done, static_cast<DWORD>(wide_size - done),
                         &written, nullptr) ||
          written == 0) {
        break;
      }
      done += static_cast<int>(written);
    }
    pending.erase(0, whole);
  }
  return 0;
}

// At the exit: the stream gets its console back (so a line written later still shows), which
// closes the pipe, and the thread has shown all that was written before the process ends.
void EndConsoleRelays() {
  for (ConsoleRelay& relay : relays) {
    if (relay.thread == nullptr) continue;
    std::fflush(relay.stream);
    _dup2(relay.console_fd, _fileno(relay.stream));
    _close(relay.console_fd);
    WaitForSingleObject(relay.thread, INFINITE);
    CloseHandle(relay.thread);
    CloseHandle(relay.pipe);
    relay.thread = nullptr;
  }
}

void RelayWhenConsole(ConsoleRelay& relay, FILE* stream) {
  const int fd = _fileno(stream);
  if (fd < 0) return;
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode = 0;
  if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) {
    // A file or a pipe gets the bytes as written, without a CR before each LF: the same as on
    // Linux.
    _setmode(fd, _O_BINARY);
    return;
  }
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, nullptr, 0)) return;
  const int pipe_fd = _open_osfhandle(reinterpret_cast<intptr_t>(write_end), _O_WRONLY | _O_TEXT);
  if (pipe_fd < 0) {
    CloseHandle(read_end);
    CloseHandle(write_end);
    return;
  }
  relay.stream = stream;
  relay.console = handle;
  relay.pipe = read_end;
  relay.console_fd = _dup(fd);
  relay.thread =
      relay.console_fd < 0 ? nullptr : CreateThread(nullptr, 0, RelayToConsole, &relay, 0, nullptr);
  std::fflush(stream);
  if (relay.thread == nullptr || _dup2(pipe_fd, fd) != 0) {
    // Nothing is relayed: the stream writes to its console as before.
    _close(pipe_fd);
    if (relay.thread != nullptr) {
      WaitForSingleObject(relay.thread, INFINITE);
      CloseHandle(relay.thread);
      relay.thread = nullptr;
    }
    if (relay.console_fd >= 0) _close(relay.console_fd);
    CloseHandle(read_end);
    return;
  }
  _close(pipe_fd);
}

}  // namespace

void PrepareStandardStreams() {
  RelayWhenConsole(relays[0], stdout);
  RelayWhenConsole(relays[1], stderr);
  if (relays[0].thread != nullptr || relays[1].thread != nullptr) std::atexit(EndConsoleRelays);
}

Date SystemToday() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  return Date{local.wYear, local.wMonth, local.wDay};
}

bool HasDisplay() { return true; }

bool StandardErrorIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

unsigned UsableProcessors() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0) return 1;
  unsigned count = 0;
  for (; process != 0; process &= process - 1) ++count;
  return count;
}

void* OwnLibraryFunction(std::string_view file_name, const char* symbol, std::string& error) {
  const std::string path = NativePath(JoinPath(ExecutableDirectory(), file_name));
  HMODULE library = LoadLibraryA(path.c_str());
  void* function = library ? reinterpret_cast<void*>(GetProcAddress(library, symbol)) : nullptr;
  if (!function) error = "error " + std::to_string(GetLastError());
  return function;
}

}  // namespace host
