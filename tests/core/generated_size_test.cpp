// The log generator's size: a board asked for in bytes comes out near that size, hostile or
// not, so a benchmark's data set cannot fill the disk.
#include <gtest/gtest.h>

#include <filesystem>

#include "log_generator.h"
#include "support/temp_dir.h"

namespace {

TEST(GeneratedSize, ABoardAskedForInBytesComesOutNearThatSize) {
  constexpr uint64_t kBytes = 12u << 20;
  for (const bool hostile : {false, true}) {
    SCOPED_TRACE(hostile ? "hostile" : "plain");
    nvtest::TempDir dir;
    nvgen::LogOptions options;
    options.today = {2026, 12, 20};
    options.nodes = 2;
    options.days = 10;
    options.sessions_per_day = 250;  // a probe's days pass the writer's buffer
    options.hostile = hostile;
    options.bytes = kBytes;
    ASSERT_TRUE(nvgen::WriteLogSet(options, dir.path));
    uint64_t total = 0;
    for (int node = 1; node <= options.nodes; ++node)
      total += std::filesystem::file_size(dir.File("ACTIVITY." + std::to_string(node)));
    EXPECT_GT(total, kBytes / 2);
    EXPECT_LT(total, kBytes * 2);
  }
}

}  // namespace
