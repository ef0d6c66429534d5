// A second process for the Windows host tests.
//   host_probe lock <file>  opens the file as the BBS would and takes an exclusive lock over all
//                           of it, writes "y" (done) or "n" to standard output, and holds the
//                           lock until its standard input ends.
//   host_probe open <file>  the same without the lock: the file is only held open.
//   host_probe args <file> ...  writes each argument after <file>, as the C runtime split the
//                           command line, followed by a LF, into <file>.new, then renames it.
//   host_probe append <file>  opens the file with append access only, as a BBS node that keeps
//                           its log open all day, writes "y" or "n", and for each byte on its
//                           standard input waits for the lock over the file, appends the line
//                           "10:30 appended\r\n", lets the lock go and writes "y" or "n".
//   host_probe console      takes its parent's console as a windowed program does, and writes
//                           "\x8Cuvres Caf\xE9" (in Windows-1252) and a LF to standard error;
//                           status 2 when the C runtime gave it no stream there.
//   host_probe ...          any other command line: writes the program directory and the
//                           argument text, each followed by a LF, as the host layer sees them.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/host.h"

namespace {

int Hold(const char* path, bool lock) {
  const HANDLE h = CreateFileA(path, GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  OVERLAPPED ov{};
  const bool held = h != INVALID_HANDLE_VALUE &&
                    (!lock || LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                                         MAXDWORD, MAXDWORD, &ov));
  std::fputs(held ? "y" : "n", stdout);
  std::fflush(stdout);
  char c;
  while (std::fread(&c, 1, 1, stdin) == 1) {
  }
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  return held ? 0 : 1;
}

int WriteArguments(int argc, char** argv) {
  const std::string path = argv[2];
  std::FILE* out = std::fopen((path + ".new").c_str(), "wb");
  if (!out) return 1;
  for (int i = 3; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
  std::fclose(out);
  return MoveFileA((path + ".new").c_str(), path.c_str()) ? 0 : 1;
}

// Waits for the lock as a BBS node does, then appends after whatever the file holds now.
int HoldForAppends(const char* path) {
  const HANDLE h = CreateFileA(path, FILE_APPEND_DATA | SYNCHRONIZE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  std::fputs(h != INVALID_HANDLE_VALUE ? "y" : "n", stdout);
  std::fflush(stdout);
  char c;
  while (std::fread(&c, 1, 1, stdin) == 1) {
    OVERLAPPED ov{};
    static const char kLine[] = "10:30 appended\r\n";
    DWORD wrote = 0;
    const bool done = LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &ov) &&
                      WriteFile(h, kLine, sizeof kLine - 1, &wrote, nullptr) &&
                      UnlockFileEx(h, 0, MAXDWORD, MAXDWORD, &ov);
    std::fputs(done ? "y" : "n", stdout);
    std::fflush(stdout);
  }
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "lock") == 0) return Hold(argv[2], true);
  if (argc == 3 && std::strcmp(argv[1], "open") == 0) return Hold(argv[2], false);
  if (argc >= 3 && std::strcmp(argv[1], "args") == 0) return WriteArguments(argc, argv);
  if (argc == 3 && std::strcmp(argv[1], "append") == 0) return HoldForAppends(argv[2]);
  if (argc == 2 && std::strcmp(argv[1], "console") == 0) {
    host::UseParentConsole();
    if (_fileno(stderr) < 0) return 2;  // the C runtime opened no stream on the console
    host::PrepareStandardStreams();
    std::fputs("\x8Cuvres Caf\xE9\n", stderr);
    return 0;
  }
  _setmode(_fileno(stdout), _O_BINARY);
  std::printf("%s\n%s\n", host::ProgramDirectory().c_str(), host::ArgumentText(argc, argv).c_str());
  return 0;
}
