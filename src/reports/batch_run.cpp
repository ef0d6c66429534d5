#include "reports/batch_run.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/configuration_lines.h"
#include "core/failure_text.h"
#include "core/range_search.h"
#include "core/replace_file.h"
#include "core/run_lock.h"
#include "core/startup.h"
#include "core/text.h"
#include "core/unlisted_logs.h"
#include "core/work_files.h"
#include "maintenance/finish_rewrites.h"
#include "reports/ansi_bulletin.h"
#include "reports/bulletin_paths.h"
#include "reports/caller_list.h"
#include "reports/html_bulletin.h"

namespace nv {

namespace {

using Failure = std::optional<BulletinFailure>;

std::string TallyPath(const Program& program) {
  return LogDir(program.settings.log_path).CallerFile();
}

// Makes one bulletin, the head, a row per caller record and the tail. The rows are made in the
// bulletin itself, from one record decoded again and again: a day of 32,767 callers made a string
// for each piece of each row, and that was most of the cost. A row depends on its record alone,
// so the rows are made in `parts` runs of records side by side and joined in order.
using AppendRow = void (*)(std::string& out, const CallerRecord& record, int64_t average);

void AppendRows(std::string& out, std::string_view records, AppendRow row, int64_t average,
                size_t reserve_more) {
  CallerRecord record;
  const size_t start = out.size();
  ForEachRecordOf(records, kCallerRecordLength, [&](std::string_view bytes) {
    DecodeCaller(bytes, record);
    const size_t before = out.size();
    row(out, record, average);
    // Room for every row at the size of the first and a little more, so that a day of
    // thousands of callers is not copied again at each doubling.
    if (before == start) {
      out.reserve(out.size() + reserve_more +
                  (out.size() - before + 16) * (records.size() / kCallerRecordLength));
    }
  });
}

// Fewer rows than this are not worth a thread of their own.
constexpr size_t kLeastRowsOfAPart = 2048;

std::string MakeBulletin(const std::string& head, std::string_view records, AppendRow row,
                         int64_t average, const std::string& tail, unsigned parts) {
  const size_t count = records.size() / kCallerRecordLength;
  parts = static_cast<unsigned>(std::clamp<size_t>(count / kLeastRowsOfAPart, 1, parts));
  std::string bulletin = head;
  if (parts == 1) {
    AppendRows(bulletin, records, row, average, tail.size());
  } else {
    std::vector<std::string> made(parts);
    OnThreads(parts, [&](size_t k) {
      const size_t from = count * k / parts;
      const size_t to = count * (k + 1) / parts;
      AppendRows(made[k],
                 records.substr(from * kCallerRecordLength, (to - from) * kCallerRecordLength), row,
                 average, 0);
    });
    size_t size = head.size() + tail.size();
    for (const std::string& part : made) size += part.size();
    bulletin.reserve(size);
    for (const std::string& part : made) bulletin += part;
  }
  bulletin += tail;
  return bulletin;
}

// The caller tally is read once, for the sums and both bulletins.
Failure Bulletins(Program& program) {
  CloseEveryFile(program);
  BulletinTexts texts;
  if (Failure failure = MakeBulletinTexts(program, texts)) return failure;
  return WriteBulletinTexts(program.settings, texts, nullptr);
}

}  // namespace

std::optional<BulletinFailure> MakeBulletinTexts(Program& program, BulletinTexts& texts) {
  std::string records;
  if (const host::IoError err = ReadCallerTally(program.tally, program.settings.log_path, records);
      err != host::IoError::None) {
    program.totals = DayTotals{};
    return BulletinFailure{{TallyPath(program), err, {}}, false};
  }
  program.totals = SumCallers(records);
  const Settings& settings = program.settings;
  texts = BulletinTexts{};
  // The two are made from the same records and nothing else they share: side by side, when
  // there is a processor for each, their rows in parts on the processors at hand.
  const bool ansi = BulletinWanted(settings.ansi_bulletin_path);
  const bool html = BulletinWanted(settings.html_bulletin_path);
  const unsigned threads = std::min(host::UsableProcessors(), 8u);
  const unsigned parts = ansi && html ? std::max(threads / 2, 1u) : std::max(threads, 1u);
  const auto make = [&](size_t k) {
    if (k == 0) {
      texts.ansi =
          MakeBulletin(AnsiHead(settings.bbs_name, program.today_key), records, AppendAnsiRow,
                       AverageMinutes(program.totals), AnsiTail(program.totals), parts);
    } else {
      texts.html = MakeBulletin(
          HtmlHead(settings.bbs_name, program.today_key), records,
          [](std::string& out, const CallerRecord& record, int64_t) { AppendHtmlRow(out, record); },
          0, HtmlTail(program.totals), parts);
    }
  };
  if (ansi && html && threads > 1) {
    OnThreads(2, make);
  } else {
    if (ansi) make(0);
    if (html) make(1);
  }
  return std::nullopt;
}

// Each bulletin is put in the place of the old one in one step: a caller's terminal or the web
// server reading it meanwhile sees the old bulletin or the new one, never a part, and a failure
// leaves the last one as it was. Two runs replacing one bulletin at once would share its
// temporary file, so each holds the bulletins' slot of the run lock file while it writes. The
// two fresh files are written and flushed to the disk side by side (the disk's wait is most of
// a bulletin's cost), and then take their places in turn, the ANSI one first: a failure of
// either before its place is taken leaves that bulletin and every one after it as they were.
std::optional<BulletinFailure> WriteBulletinTexts(const Settings& settings,
                                                  const BulletinTexts& texts,
                                                  BulletinTexts* written) {
  BulletinWriting writing(settings.log_path);
  struct Due {
    const std::string& path;
    const std::string& text;
    std::optional<std::string>* stands;
  };
  std::vector<Due> due;
  const auto add = [&](const std::string& path, const std::optional<std::string>& text,
                       std::optional<std::string>* stands) {
    if (text && !(stands && text == *stands)) due.push_back({path, *text, stands});
  };
  add(settings.ansi_bulletin_path, texts.ansi, written ? &written->ansi : nullptr);
  add(settings.html_bulletin_path, texts.html, written ? &written->html : nullptr);
  Replacement replacements[2];
  host::IoError errors[2] = {};
  const auto fill = [&](size_t k) {
    errors[k] = replacements[k].Begin(due[k].path);
    if (errors[k] == host::IoError::None) errors[k] = replacements[k].Append(due[k].text);
    if (errors[k] == host::IoError::None) errors[k] = replacements[k].Flush();
  };
  // Two names of one file would share its temporary file: those are written one after the other.
  if (due.size() == 2 && host::UsableProcessors() > 1 &&
      host::ResolvedPath(due[0].path) != host::ResolvedPath(due[1].path)) {
    OnThreads(due.size(), fill);
  } else {
    for (size_t k = 0; k < due.size(); ++k) {
      fill(k);
      if (errors[k] != host::IoError::None) break;
    }
  }
  for (size_t k = 0; k < due.size(); ++k) {
    if (errors[k] == host::IoError::None) errors[k] = replacements[k].Commit();
    if (errors[k] != host::IoError::None)
      return BulletinFailure{{due[k].path, errors[k], {}}, true};
    if (due[k].stands) *due[k].stands = due[k].text;
  }
  return std::nullopt;
}

std::optional<BulletinFailure> RunBulletins(Program& program) {
  Failure failure = Bulletins(program);
  CloseEveryFile(program);
  if (!failure) {
    if (!TallyInMemory(program.tally)) {
      DeleteTallyFiles(program.settings.log_path, true, program.totals.calls, program.totals.doors);
    }
  }
  return failure;
}

std::string FailureLine(const BulletinFailure& failure) {
  return std::string("nvtally: bulletin run stopped: cannot ") +
         (failure.writing ? "write " : "read ") + QuotedPath(failure.path) + ": " +
         ReasonText(failure.error);
}

int WriteBulletins(Program& program) {
  const Failure failure = RunBulletins(program);
  if (!failure) return kExitOk;
  std::fprintf(stderr, "%s\n", FailureLine(*failure).c_str());
  return kExitBulletinFailure;
}

namespace {

// Without a display nobody can set the program up: the scheduler's log is told why it ended.
class BatchStartUpSteps : public StartUpSteps {
 public:
  bool ShowSetupDialog(Program& p) override {
    std::fprintf(stderr, "%s\n", NoConfigurationLine("nvtally", p.program_dir).c_str());
    return false;
  }
  bool BadConfiguration(Program& p, host::IoError error) override {
    std::fprintf(stderr, "%s\n", BadConfigurationLine("nvtally", p.program_dir, error).c_str());
    return false;
  }
  std::vector<std::string> FinishRewrites(Program& p) override { return FinishRewritesStep(p); }
};

}  // namespace

int RunBatch(Program& program) {
  ConsoleMessages console;
  program.messages = &console;
  BatchStartUpSteps steps;
  ModeSteps mode;
  mode.bulletin_paths_usable = [](Program& p) {
    const std::optional<BulletinClash> clash = FindBulletinClash(p.settings, p.program_dir);
    if (!clash) return true;
    std::fprintf(stderr, "nvtally: %s; no bulletin was written\n", ClashText(*clash).c_str());
    return false;
  };
  mode.write_bulletins = WriteBulletins;
  const std::optional<int> status = RunStartUp(program, steps, mode);
  EndRun(program);
  // The SysOp hears of every file the scan left out, whether the bulletins came or not.
  for (const std::string& unread : UnreadDescriptions(program.scan)) {
    std::fprintf(stderr, "nvtally: cannot read %s\n", unread.c_str());
  }
  for (const std::string& name : FindUnlistedLogs(program.settings.log_path, program.today_key)) {
    std::fprintf(stderr, "nvtally: %s\n", UnlistedLogText(name, program.today_key).c_str());
  }
  return status.value_or(kExitOk);
}

}  // namespace nv
