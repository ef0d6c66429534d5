// Journals of each kind left by a rewrite that stopped half way, then damaged: cut at every
// length and one bit flipped at every offset of small ones, at sampled places of a large one.
// Whatever the damage, the next start either finishes the rewrite (the log its new content plus
// the line the BBS appended) or keeps the journal and leaves the log as it was, held back from
// every reader: never a log replayed into anything else.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "core/journal_hold.h"
#include "core/work_files.h"
#include "maintenance/finish_rewrites.h"
#include "maintenance/live_rewrite.h"
#include "maintenance/rewrite_engine.h"
#include "maintenance/trim_one_log.h"
#include "support/fault_seam.h"
#include "support/temp_dir.h"

namespace nv {
namespace {

using nvtest::FileExists;
using nvtest::ReadFile;
using nvtest::WriteFile;

long g_writes_left = 0;
host::IoError FailAtWrite(host::FileCall call) {
  return call == host::FileCall::Write && --g_writes_left == 0 ? host::IoError::Other
                                                               : host::IoError::None;
}

std::string Lines(int from, int to, const char* day) {
  std::string lines;
  for (int i = from; i < to; ++i) {
    lines += "10:00 NODE 1 CALLER " + std::to_string(i) + " on " + day + "\r\n";
  }
  return lines;
}

struct JournalDamage : ::testing::Test {
  nvtest::TempDir dir;
  const std::string appended = "11:00 appended after the kill\r\n";

  // What a rewrite that failed at its `write`th write left: the log, and its journal.
  struct Left {
    std::string log, journal;  // paths
    std::string half, bytes;   // their content
    std::string finished;      // the log once the journal is finished, with `appended`
  };

  Left Leave(const std::string& name, const char* journal_name, const std::string& old_content,
             long write, const std::function<void(const std::string&, const std::string&)>& job) {
    Left left{dir.File(name), dir.File(journal_name), "", "", ""};
    WriteFile(dir.File("NVTALLY.ACT"), "ACTIVITY.1\r\nACTIVITY.2\r\n");
    WriteFile(left.log, old_content);
    g_writes_left = write;
    {
      const nvtest::ScopedFaultSeam fails(FailAtWrite);
      job(left.log, left.journal);
    }
    EXPECT_TRUE(FileExists(left.journal)) << journal_name << " at write " << write;
    left.half = ReadFile(left.log) + appended;
    left.bytes = ReadFile(left.journal);
    WriteFile(left.log, left.half);
    FinishRewrites(dir.path);
    left.finished = ReadFile(left.log);
    EXPECT_FALSE(FileExists(left.journal));
    return left;
  }

  // One damaged journal: finished whole, or kept with its log untouched and held back.
  void ExpectFinishedOrKept(const Left& left, const std::string& damaged, const std::string& how) {
    WriteFile(left.log, left.half);
    WriteFile(left.journal, damaged);
    FinishRewrites(dir.path);
    const std::string log_now = ReadFile(left.log);
    if (!FileExists(left.journal)) {
      ASSERT_TRUE(log_now == left.finished)
          << how << ": finished into " << log_now.size() << " bytes, not " << left.finished.size();
      return;
    }
    ASSERT_TRUE(log_now == left.half) << how << ": kept, but the log changed";
    ASSERT_TRUE(ReadFile(left.journal) == damaged) << how << ": the journal changed";
    host::File file;
    ASSERT_EQ(host::Open(left.log, host::OpenMode::Read, file), host::IoError::None);
    ASSERT_EQ(FindJournalHold(dir.path, left.log, file).state, JournalState::Left) << how;
    std::remove(left.journal.c_str());
  }

  // Every cut and flip within the records, a sample in the zero reserve after them (or, for a
  // large journal, `sample` places anywhere).
  void Damage(const Left& left, size_t sample = 0) {
    const std::string& bytes = left.bytes;
    const size_t records = bytes.find_last_not_of('\0') + 1;
    std::vector<size_t> places;
    if (sample == 0) {
      for (size_t at = 0; at < bytes.size(); at += at < records + 64 ? 1 : 997)
        places.push_back(at);
    } else {
      std::mt19937 random(11);
      for (size_t i = 0; i < sample; ++i) places.push_back(random() % bytes.size());
      for (size_t at = records - std::min<size_t>(records, 60); at < records + 10; ++at)
        places.push_back(at);
    }
    for (const size_t at : places) {
      ExpectFinishedOrKept(left, bytes.substr(0, at), "cut to " + std::to_string(at));
      std::string flipped = bytes;
      flipped[at] ^= static_cast<char>(1 << (at % 8));
      ExpectFinishedOrKept(left, flipped, "bit flipped at " + std::to_string(at));
      if (HasFatalFailure()) return;
    }
  }
};

TEST_F(JournalDamage, ASmallJournalOfEachKindIsFinishedOrKeptWhateverTheDamage) {
  RewriteOptions small;
  small.chunk = 256;
  const auto trim = [&](LastLine rule) {
    return [&, rule](const std::string& log, const std::string& journal) {
      host::Ignore(TrimOneLog({log, journal, "3/13/97", rule}, small));
    };
  };
  const auto save = [&](const std::string& replacement) {
    return [replacement](const std::string& log, const std::string&) {
      RewriteLive({log, false, std::nullopt, replacement});
    };
  };
  const std::string old_log = Lines(0, 20, "3/12/97") + Lines(20, 60, "3/13/97");
  // A log written with LF alone: the kept part outgrows the log, and the carry is journaled.
  std::string lf_log = old_log;
  for (size_t at; (at = lf_log.find("\r\n")) != std::string::npos;) lf_log.erase(at, 1);
  const struct {
    const char* log;
    const char* journal;
    std::string old_content;
    long write;
    std::function<void(const std::string&, const std::string&)> job;
  } cases[] = {
      {"ACTIVITY.1", kActivityJournalName, old_log, 8, trim(LastLine::DropBlank)},
      {"ACTIVITY.1", kActivityJournalName, lf_log, 8, trim(LastLine::DropBlank)},
      {"WILDCAT.LOG", kServerJournalName, old_log + "  \r\n", 6, trim(LastLine::Keep)},
      {"ACTIVITY.2", kSaveJournalName, old_log, 3, save(Lines(0, 30, "3/20/97"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.journal) + " at write " + std::to_string(c.write));
    const Left left = Leave(c.log, c.journal, c.old_content, c.write, c.job);
    ASSERT_NE(left.finished, c.old_content + appended);
    Damage(left);
    if (HasFatalFailure()) return;
  }
}

// The torn tail of a last write, as a power cut leaves it: a record's head and part of its
// bytes. A start that writes its own records over it and is itself cut short leaves nothing of
// it behind that the next start could take for damage.
TEST_F(JournalDamage, ATornTailWrittenOverByAStartCutShortIsNoDamageNext) {
  RewriteOptions small;
  small.chunk = 256;
  const Left left =
      Leave("ACTIVITY.1", kActivityJournalName, Lines(0, 20, "3/12/97") + Lines(20, 60, "3/13/97"),
            8, [&](const std::string& log, const std::string& journal) {
              host::Ignore(TrimOneLog({log, journal, "3/13/97"}, small));
            });
  std::string torn = left.bytes;
  const size_t records = torn.find_last_not_of('\0') + 1;
  std::string part;
  PutNumber(part, 4000, 4);
  for (int i = 0; i < 500; ++i) PutNumber(part, 16, 4);  // what a record's bytes might be
  torn.replace(records, part.size(), part);
  WriteFile(left.log, left.half);
  WriteFile(left.journal, torn);
  g_writes_left = 4;
  {
    const nvtest::ScopedFaultSeam fails(FailAtWrite);
    ASSERT_NE(FinishRewrite(left.journal, small), host::IoError::None);
  }
  ASSERT_TRUE(FileExists(left.journal));
  FinishRewrites(dir.path);
  EXPECT_FALSE(FileExists(left.journal));
  EXPECT_TRUE(ReadFile(left.log) == left.finished);
}

TEST_F(JournalDamage, ALargeJournalIsFinishedOrKeptWhateverTheDamage) {
  // new bytes in more than one record of the journal
  const std::string old_log = Lines(0, 5000, "3/13/97");
  const std::string replacement = std::string(1200 << 10, 'n') + "\r\n" + Lines(0, 100, "3/20/97");
  const Left left = Leave("ACTIVITY.1", kSaveJournalName, old_log, 4,
                          [&](const std::string& log, const std::string&) {
                            RewriteLive({log, false, std::nullopt, replacement});
                          });
  Damage(left, 60);
}

}  // namespace
}  // namespace nv
