/*
 * Prints each message to standard error and returns the default answer for its buttons at once,
 * asking nobody.
 */
#include <cstdio>

#include "core/messages.h"

namespace nv {

Answer ConsoleMessages::Show(const std::string& text, const std::string& title, Icon,
                             Buttons buttons) {
  std::fprintf(stderr, "nvtally: %s%s%s\n", title.c_str(), title.empty() ? "" : ": ", text.c_str());
  return DefaultAnswer(buttons);
}

}  // namespace nv
