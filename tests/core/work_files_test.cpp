/*
 * Checks how the program tells its own work files from logs by name alone, and how it names the
 * drafts and set-aside files.
 */
#include "core/work_files.h"

#include <gtest/gtest.h>

namespace nv {
namespace {

TEST(WorkFiles, TheTrimmersCopiesInEverySpellingTheHostAccepts) {
  const struct {
    const char* name;
    bool work_file;
  } cases[] = {
      {"ACTIVITY.TMP", true},
      {"activity.tmp", true},
      {"ACTIVITY.TMP. ", true},
      {"WILDCAT.NEW", true},
      {"Wildcat.New", true},
      {"ACTIVITY.1", false},
      {"ACTIVITY.TMPX", false},
      {"XACTIVITY.TMP", false},
      {"WILDCAT.LOG", false},
      {"", false},
      {" . ", false},
      // the journals' drafts, the editor's journal, and files set aside
      {"NVTRIMA.NEW", true},
      {"nvedit.jnl", true},
      {"NVEDIT.NEW", true},
      {"NVTRIM07.OLD", true},
      {"NVTRIM123.OLD", true},
      {"NVTRIM.OLD", false},
      {"NVTRIMXY.OLD", false},
  };
  // Case and trailing dots or blanks are ignored, but the rest must match whole. Set-aside files
  // need digits between NVTRIM and .OLD, two or three in these cases.
  for (const auto& c : cases) EXPECT_EQ(IsWorkFileName(c.name), c.work_file) << c.name;
}

TEST(WorkFiles, EachJournalHasADraftBesideIt) {
  EXPECT_EQ(JournalDraftPath("C:\\WILDCAT\\ACTIVITY.TMP"), "C:\\WILDCAT\\NVTRIMA.NEW");
  EXPECT_EQ(JournalDraftPath("/bbs/logs/WILDCAT.NEW"), "/bbs/logs/NVTRIMS.NEW");
  EXPECT_EQ(JournalDraftPath("/bbs/NVEDIT.JNL"), "/bbs/NVEDIT.NEW");
  // The number is padded to two digits.
  EXPECT_EQ(SetAsideName(1), "NVTRIM01.OLD");
}

}  // namespace
}  // namespace nv
