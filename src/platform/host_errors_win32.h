// Private to the Win32 host's files: <windows.h> without the parts the host never uses, Windows
// errors read as the program's failures, a file's handle, a positional call's offset, and a path
// as the ANSI functions take it.
#pragma once
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace host {

IoError FromWin32(DWORD err);

inline IoError LastError() { return FromWin32(GetLastError()); }

inline HANDLE Handle(const File& file) { return reinterpret_cast<HANDLE>(file.handle); }

inline OVERLAPPED At(uint64_t offset) {
  OVERLAPPED ov{};
  ov.Offset = static_cast<DWORD>(offset);
  ov.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return ov;
}

// A path for the ANSI functions. One with a NUL inside becomes empty, which names no file, rather
// than the file that its first part names.
std::string ApiPath(std::string_view path);

}  // namespace host
