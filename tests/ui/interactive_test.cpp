#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "core/startup.h"

namespace nv {
namespace {

// Started where there is no window system, the program says why on standard error and gives a
// status of its own, instead of aborting inside the toolkit.
TEST(Interactive, WithoutADisplayItSaysSoAndEnds) {
  // No display at all, and a local display whose server is not there.
  for (const char* display : {"-u DISPLAY", "DISPLAY=:987"}) {
    const std::string command = std::string("env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ") +
                                display + " '" + NVTALLY_BINARY + "' 2>&1 >/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string err;
    char buffer[256];
    while (const size_t n = fread(buffer, 1, sizeof buffer, pipe)) err.append(buffer, n);
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << display;
    EXPECT_EQ(WEXITSTATUS(status), kExitNoDisplay) << display;
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
  }
}

}  // namespace
}  // namespace nv
