// The Win32 host's files. The program's "\" paths are what Windows takes, and every name is in the
// ANSI code page, as the BBS writes them, so the ANSI (A) functions take the bytes as they are.
// Files are opened sharing read, write and delete: the BBS goes on writing, renaming or deleting
// its logs while they are read here. (A file that another program holds open cannot be replaced
// all the same: Windows refuses that whatever the sharing.)
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "platform/host_errors_win32.h"

namespace host {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kMaxChunk = 1u << 30;  // one ReadFile or WriteFile at most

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

// A node locks the whole log for the moment of an append, and Windows then refuses every other
// handle's read; a reader that holds no lock (it reads up to where the log ended when it looked)
// waits that moment out. True when the read is to be tried again: a lock held longer than a
// node holds one is reported as the failure it is.
bool WaitOutANodesLock(std::optional<std::chrono::steady_clock::time_point>& since) {
  const auto now = std::chrono::steady_clock::now();
  if (!since) since = now;
  if (now - *since > std::chrono::milliseconds(1000)) return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return true;
}

}  // namespace

// Windows takes "/" as well as "\", so a path stays as the program or the SysOp wrote it, and a
// message names it so.
std::string NativePath(std::string_view path) { return std::string(path); }

// The A functions read a path in the ANSI code page; SQLite reads UTF-8.
std::string Utf8Path(std::string_view path) {
  const std::string api = ApiPath(path);
  if (api.empty()) return {};
  const int wide_length =
      MultiByteToWideChar(CP_ACP, 0, api.data(), static_cast<int>(api.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(wide_length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, api.data(), static_cast<int>(api.size()), wide.data(),
                      wide_length);
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_length, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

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
  std::optional<std::chrono::steady_clock::time_point> locked_since;
  while (got < size) {
    OVERLAPPED ov = At(offset + got);
    DWORD n = 0;
    if (!ReadFile(Handle(file), p + got,
                  static_cast<DWORD>(std::min<size_t>(size - got, kMaxChunk)), &n, &ov)) {
      const DWORD err = GetLastError();
      if (err == ERROR_HANDLE_EOF) break;
      if (err == ERROR_LOCK_VIOLATION && WaitOutANodesLock(locked_since)) continue;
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

}  // namespace host
