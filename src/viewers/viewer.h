// The viewer as the two requests that fill it see it: a window of log lines under a header, with
// one button that closes it. The windows implement it with ViewerWindow, tests with a recording.
#pragma once

#include <string_view>

namespace nv {

struct Viewer {
  virtual ~Viewer() = default;
  // Each operation first makes sure that the window exists: one that is created is centred and
  // holds no lines.
  virtual void SetCaption(std::string_view text) = 0;
  virtual void SetHeader(std::string_view text) = 0;
  virtual void SetButtonCaption(std::string_view text) = 0;
  virtual void AddLine(std::string_view line) = 0;  // at the end, the bytes as read
  virtual void EmptyList() = 0;
  // Visible, modeless, in front; an open viewer stays where it is.
  virtual void Show() = 0;
};

}  // namespace nv
