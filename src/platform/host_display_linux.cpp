// Whether there is a display, for Linux's two display servers (X11 and Wayland).
// The toolkit aborts the process when the display it is given cannot be reached, so the same
// connection is tried here first: a dead forwarded display or a name that resolves to nothing
// must be "no display", not a crash.
#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/host.h"

namespace host {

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
