// A display of the tests' own: an X server (Xvfb) with a window manager (openbox) on it, for what
// only a real display shows: frames, stacking, focus. It goes when the object goes.
#pragma once

#include <sys/types.h>

#include <string>

namespace nvtest {

struct XDisplay {
  XDisplay();  // starts both; `name` stays empty when that fails, and `missing` says why
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  std::string name;  // ":N"
  std::string missing;
  static constexpr int kWidth = 1280, kHeight = 1024;

 private:
  pid_t server_ = -1;
  pid_t window_manager_ = -1;
};

// Runs a shell command on the display and gives what it printed on standard output.
std::string RunOn(const XDisplay& display, const std::string& command);

}  // namespace nvtest
