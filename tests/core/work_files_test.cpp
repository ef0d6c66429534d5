#include "core/work_files.h"

#include <gtest/gtest.h>

namespace nv {
namespace {

TEST(WorkFiles, TheTrimmersCopiesInEverySpellingTheHostAccepts) {
  const struct {
    const char* name;
    bool work_file;
  } cases[] = {
      {"ACTIVITY.TMP", true},   {"activity.tmp", true},
      {"ACTIVITY.TMP. ", true}, {"WILDCAT.NEW", true},
      {"Wildcat.New", true},    {"ACTIVITY.1", false},
      {"ACTIVITY.TMPX", false}, {"XACTIVITY.TMP", false},
      {"WILDCAT.LOG", false},   {"", false},
      {" . ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsWorkFileName(c.name), c.work_file) << c.name;
}

}  // namespace
}  // namespace nv
