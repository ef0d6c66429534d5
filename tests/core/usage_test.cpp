/*
 * Checks which argument texts ask for help or the version instead of a normal run.
 */
#include "core/usage.h"

#include <gtest/gtest.h>

namespace nv {
namespace {

// Blanks around the text are ignored, but case counts and one more word makes it no request.
TEST(AskedForInfo, OnlyTheWholeTextAsks) {
  const struct {
    const char* text;
    InfoRequest asked;
  } cases[] = {
      {"--help", InfoRequest::Help}, {" -h ", InfoRequest::Help},
      {"/?", InfoRequest::Help},     {"--version", InfoRequest::Version},
      {"", InfoRequest::None},       {"OUTPUT", InfoRequest::None},
      {"--HELP", InfoRequest::None}, {"--help OUTPUT", InfoRequest::None},
      {"-help", InfoRequest::None},  {"--version 2", InfoRequest::None},
  };
  for (const auto& c : cases) EXPECT_EQ(AskedForInfo(c.text), c.asked) << c.text;
}

}  // namespace
}  // namespace nv
