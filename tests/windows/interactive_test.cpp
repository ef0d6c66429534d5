#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/startup.h"

namespace nv {
namespace {

// Started where there is no window system, the program says why on standard error in one line
// and gives a status of its own, instead of aborting inside the toolkit.
TEST(Interactive, WithoutADisplayItSaysSoAndEnds) {
  const char* const environments[] = {
      "-u DISPLAY",                                  // no display at all
      "DISPLAY=:987",                                // a local display whose server is not there
      "DISPLAY=localhost:55",                        // a forwarded display that is gone
      "DISPLAY=bogus:0",                             // a host that does not resolve
      "-u DISPLAY QT_QPA_PLATFORM=xcb",              // X asked for, none there
      "QT_QPA_PLATFORM='wayland;xcb' DISPLAY=:987",  // each platform of a list tried in turn
  };
  for (const char* environment : environments) {
    const std::string command = std::string("env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ") +
                                environment + " '" + NVTALLY_BINARY + "' 2>&1 >/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string err;
    char buffer[256];
    while (const size_t n = fread(buffer, 1, sizeof buffer, pipe)) err.append(buffer, n);
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << environment;
    EXPECT_EQ(WEXITSTATUS(status), kExitNoDisplay) << environment;
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

}  // namespace
}  // namespace nv
