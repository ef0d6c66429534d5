// Starting the batch interpreter and other programs, detached from this one.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/host_errors_win32.h"

namespace host {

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

}  // namespace host
