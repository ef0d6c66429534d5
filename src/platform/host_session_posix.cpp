// What the program's session gives it: the user's configuration directory, the arguments, the
// standard handles, the day.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/host.h"

namespace host {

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

}  // namespace host
