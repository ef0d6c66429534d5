// Host functions that are the same on every host.
#include "platform/host.h"

#include <utility>

namespace host {

std::string JoinPath(std::string_view dir, std::string_view name) {
  std::string path(dir);
  path += '\\';
  path += name;
  return path;
}

File::File(File&& other) noexcept : handle(std::exchange(other.handle, -1)),
                                     locked(std::exchange(other.locked, false)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close(*this);
    handle = std::exchange(other.handle, -1);
    locked = std::exchange(other.locked, false);
  }
  return *this;
}

File::~File() { Close(*this); }

namespace {
Clock g_clock = nullptr;
}

void SetClock(Clock clock) { g_clock = clock; }

Date SystemToday();  // per host

Date Today() { return g_clock ? g_clock() : SystemToday(); }

}  // namespace host
