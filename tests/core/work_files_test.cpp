/*
 * Checks the rules that tell the program's own files from the logs and texts beside them, and the
 * paths of journals and their drafts. These are tests on names alone; no file is made or opened.
 */
#include "core/work_files.h"

#include <gtest/gtest.h>

namespace nv {
namespace {

// Case is ignored, and so are dots and blanks at the end, so "ACTIVITY.TMP. " is the same file.
// The rest must match in full: one letter more before or after makes another name. NVTRIM followed
// by OLD counts only with digits between them, two or three in these cases.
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
      // the journals, their drafts, the former journals, the rewrite marks, and files set aside
      {"NVTRIMA.JNL", true},
      {"nvtrims.jnl", true},
      {"NVSAVE.JNL", true},
      {"NVTRIMA.NEW", true},
      {"NVSAVE.NEW", true},
      {"nvedit.jnl", true},
      {"NVEDIT.NEW", true},
      {"NVREWRIT.MRK", true},
      {"NVTRIM07.OLD", true},
      {"NVTRIM123.OLD", true},
      {"NVTRIM.OLD", false},
      {"NVTRIMXY.OLD", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsWorkFileName(c.name), c.work_file) << c.name;
}

// The draft stays in the journal's directory and takes the ending NEW. The last part is joined
// with a backslash even after a path with forward slashes, and a text without a directory gets its
// journal in the current one. ACTIVITY.TMP does not give its own name to its draft: that is
// NVTRIMA.NEW.
TEST(WorkFiles, EachJournalHasADraftBesideIt) {
  EXPECT_EQ(JournalDraftPath("C:\\WILDCAT\\NVTRIMA.JNL"), "C:\\WILDCAT\\NVTRIMA.NEW");
  EXPECT_EQ(JournalDraftPath("/bbs/logs/NVTRIMS.JNL"), "/bbs/logs\\NVTRIMS.NEW");
  EXPECT_EQ(SaveJournalOf("D:\\TEXTS\\NOTES.TXT"), "D:\\TEXTS\\NVSAVE.JNL");
  EXPECT_EQ(SaveJournalOf("NOTES.TXT"), ".\\NVSAVE.JNL");
  EXPECT_EQ(JournalDraftPath(SaveJournalOf("D:\\TEXTS\\NOTES.TXT")), "D:\\TEXTS\\NVSAVE.NEW");
  // and the earlier versions' journals had theirs
  EXPECT_EQ(JournalDraftPath("/bbs/logs/ACTIVITY.TMP"), "/bbs/logs\\NVTRIMA.NEW");
  EXPECT_EQ(JournalDraftPath("/bbs/logs/NVEDIT.JNL"), "/bbs/logs\\NVEDIT.NEW");
  EXPECT_EQ(SetAsideName(1), "NVTRIM01.OLD");
}

// Every name the program may write or set aside beside its logs or itself, in any spelling the
// host takes for it; none of them matches ACTIVITY.*.
TEST(WorkFiles, OwnFileNamesCoverWhatTheProgramWritesAndSetsAside) {
  // This test takes in the work files and adds the data and settings files with their drafts. The
  // ending alone does not decide: WILDCAT.NEW is the program's own, BULLETIN.NEW is not.
  const struct {
    const char* name;
    bool own;
  } cases[] = {
      {"NVUSERS.DAT", true},     {"nvtally.ini", true},  {"NVTALLY.DAT.NEW", true},
      {"NVTALLY.INI.NEW", true}, {"NVTRIM01.OLD", true}, {"nvtrim123.old ", true},
      {"NVTRIMA.JNL", true},     {"NVTRIMS.JNL", true},  {"NVSAVE.JNL", true},
      {"NVSAVE.NEW", true},      {"NVREWRIT.MRK", true}, {"ACTIVITY.TMP", true},
      {"WILDCAT.NEW", true},     {"NVEDIT.JNL", true},   {"NVTALLY.BBS", false},
      {"WILDCAT.LOG", false},    {"NVTRIM.OLD", false},  {"BULLETIN.NEW", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsOwnFileName(c.name), c.own) << c.name;
  // Goes through the program's own table, so a journal added there but not known to both tests
  // fails here.
  for (const char* journal : kJournalNames) {
    EXPECT_TRUE(IsWorkFileName(journal)) << journal;
    EXPECT_TRUE(IsOwnFileName(journal)) << journal;
  }
  // If one of these names passed as an activity log, a journal, draft or mark lying beside the
  // logs could be taken for a node's log.
  for (const char* name :
       {kActivityJournalName, kServerJournalName, kSaveJournalName, kActivityDraftName,
        kServerDraftName, kSaveDraftName, kRewriteMarksName}) {
    EXPECT_FALSE(IsActivityLogName(name)) << name;
  }
}

}  // namespace
}  // namespace nv
