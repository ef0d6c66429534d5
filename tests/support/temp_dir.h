// Test helpers: a temporary directory that removes itself, whole-file reads and writes, a
// scripted Messages, and a fresh Program on a fixed day.
#pragma once

#include <string>
#include <vector>

#include "core/messages.h"
#include "core/program.h"

namespace nvtest {

struct TempDir {
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string path;
  std::string File(const std::string& name) const { return path + "/" + name; }
};

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
// Appends a line as a BBS node does: open for appending, lock (waiting), write, close.
void AppendAsTheBbs(const std::string& path, const std::string& line);
// The lines joined, each followed by CR LF, as the BBS writes its logs.
std::string Crlf(const std::vector<std::string>& lines);

// Records every message shown and answers from a script (the default button when it runs out).
struct ScriptedMessages : nv::Messages {
  struct Shown {
    std::string text, title;
    nv::Icon icon;
    nv::Buttons buttons;
  };
  std::vector<Shown> shown;
  std::vector<nv::Answer> answers;
  nv::Answer Show(const std::string& text, const std::string& title, nv::Icon icon,
                  nv::Buttons buttons) override;
};

// A Program whose program directory and LogPath are `dir`, for the day `date`, with the host
// clock fixed to that day.
void FixClock(const host::Date& date);
void PrepareProgram(nv::Program& program, const std::string& dir, const host::Date& date,
                    nv::Messages* messages);

}  // namespace nvtest
