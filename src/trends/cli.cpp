/*
 * Carries a trends run from its arguments to its exit status. Options and settings are checked
 * first, then one scan of the logs feeds a chain: JsonOutput passes each day to HistoryDays, which
 * works with the PeriodBuilder, whose callback sends rows back to JsonOutput as lines. Only after
 * a scan without unreadable logs are readings stored, the period finished and the JSON lines
 * committed, followed by the page and the CSV files. The order matters, since each stage uses what
 * the one before has completed.
 */
#include "trends/cli.h"

#include <algorithm>
#include <optional>

#include "core/configuration_lines.h"
#include "core/failure_text.h"
#include "core/log_access.h"
#include "core/replace_file.h"
#include "core/scan.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/today_key.h"
#include "core/work_files.h"
#include "platform/host.h"
#include "trends/date_keys.h"
#include "trends/exports.h"
#include "trends/history_days.h"
#include "trends/html_page.h"
#include "trends/period.h"
#include "trends/resume_points.h"

namespace nv::trends {

const char kTrendsUsageText[] =
    "usage: nvtally-trends [--out DIR] [--html FILE] [--json FILE] [--csv DIR]\n"
    "                      [--days N] [--from DATE] [--to DATE]\n"
    "       nvtally-trends --help | --version\n"
    "\n"
    "Tallies every day the activity logs hold, by the rules of the daily run, and writes\n"
    "  --out DIR    the page alone, as DIR/trends.html; no JSON or CSV (the default: the\n"
    "               current directory)\n"
    "  --html FILE  the page: charts and tables, nothing private, for a web root\n"
    "  --json FILE  JSON Lines, one object per day, with every record (not for a web root)\n"
    "  --csv DIR    one CSV file per table, every caller and name tried (not for a web root)\n"
    "  --days N     the last N days; --from, --to: the first and last day (YYYY-MM-DD or\n"
    "               M/D/YY); without any of the three, the last 30 days\n"
    "A directory of DIR or FILE that is missing is made.\n"
    "\n"
    "Every day the logs hold whole is kept in the history NVHISTORY.DB beside NVTALLY.INI, and\n"
    "a day the logs no longer hold whole (trimmed) is taken from there.\n"
    "\n"
    "NVTALLY.INI is looked for where nvtally looks for it (nvtally --help tells where); it\n"
    "names the log directory and its log list NVTALLY.ACT.\n";

namespace {

constexpr ExitStatusRow kExitStatuses[] = {
    {kTrendsOk, "done"},
    {kTrendsUnreadableLog, "a log could not be read"},
    {kTrendsUsage, "bad option"},
    {kTrendsNoConfiguration, "no usable NVTALLY.INI: none, unreadable, or line 4 empty"},
    {kTrendsNoLogList, "no log list"},
    {kTrendsCannotWrite, "an output could not be written"},
    {kTrendsHistoryUnusable, "history unusable: the page is from the logs alone"},
};

}  // namespace

std::span<const ExitStatusRow> TrendsExitStatuses() { return kExitStatuses; }

// The first argument that asks for help or the version decides, wherever it stands, even where
// ParseOptions would take it for a flag's value, as in "--out --help".
InfoRequest AskedForTrendsInfo(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (const InfoRequest info = AskedForInfo(arg); info != InfoRequest::None) return info;
  }
  return InfoRequest::None;
}

namespace {

// Why a log was left out of the figures, in the words of the daily run's own messages.
std::string ProblemText(const FileFailure& problem) {
  // A journal hold goes first: its reason is given whatever problem.error says.
  if (problem.hold.state != JournalState::None) return HoldReason(problem.hold);
  // PastEnd is kept out even if FatalFailureText has words for it, and gets the general text
  // below.
  if (const char* text = FatalFailureText(problem.error);
      text && problem.error != host::IoError::PastEnd) {
    return text;
  }
  return "Read Error...";
}

// An empty path means that this output was not asked for; RunTrends tests for that before it makes
// any directory or file.
struct Options {
  std::string html, csv, json, out;
  PeriodChoice choice;
};

// Nothing, with the complaint said, when the options are wrong.
std::optional<Options> ParseOptions(const TrendsRun& run) {
  Options o;
  // Returns nullopt, so that a wrong option is told and the parsing left in one statement.
  const auto bad = [&](const std::string& why) {
    run.say("nvtally-trends: " + why + " (--help tells the options)");
    return std::nullopt;
  };
  for (size_t i = 0; i < run.args.size(); ++i) {
    const std::string& flag = run.args[i];
    if (flag != "--html" && flag != "--csv" && flag != "--json" && flag != "--out" &&
        flag != "--days" && flag != "--from" && flag != "--to") {
      return bad("unknown option \"" + flag + "\"");
    }
    // The bound is tested before the next argument is touched. An empty value counts as missing,
    // which keeps the empty strings in Options free to mean "not asked for".
    if (i + 1 >= run.args.size() || run.args[i + 1].empty()) {
      return bad(flag + " needs a value");
    }
    // Steps past the value, so that the loop's own increment lands on the next flag. A flag given
    // twice keeps its last value.
    const std::string& value = run.args[++i];
    if (flag == "--html") {
      o.html = value;
    } else if (flag == "--csv") {
      o.csv = value;
    } else if (flag == "--json") {
      o.json = value;
    } else if (flag == "--out") {
      o.out = value;
    } else if (flag == "--days") {
      // The length and digit tests come before std::stoi, which throws on text without digits and
      // on numbers too large for an int. At most six digits pass, so 999999 is the highest; "007"
      // gives 7, and "0" gets through to the last test and is refused there.
      if (value.size() > 6 || value.find_first_not_of("0123456789") != std::string::npos ||
          std::stoi(value) < 1) {
        return bad("--days takes a number of days, 1 or more, not \"" + value + "\"");
      }
      o.choice.last_days = std::stoi(value);
    } else {
      // Only --from and --to get here, because the list at the top of the loop has turned away
      // unknown flags. A flag added to that list without a branch of its own would have its value
      // read as a date.
      const std::optional<host::Date> date = ParseDate(value, run.today);
      if (!date) return bad(flag + " takes a date as YYYY-MM-DD or M/D/YY, not \"" + value + "\"");
      (flag == "--from" ? o.choice.from : o.choice.to) = date;
    }
  }
  // The same day for both is allowed and makes a period of one day.
  if (o.choice.from && o.choice.to && DayNumber(*o.choice.to) < DayNumber(*o.choice.from)) {
    return bad("--to is before --from");
  }
  // The default applies only when no output at all was named: with --json alone, no page is
  // written.
  if (o.html.empty() && o.csv.empty() && o.json.empty() && o.out.empty()) o.out = ".";
  return o;
}

// The days of the default period, whatever the logs keep: the page's monthly view shows the
// rest.
constexpr int kDefaultDays = 30;

// The JSON lines, written into their file as the days are counted, and started over with the
// reading.
struct JsonOutput : DaySink {
  // Both are references, so the next sink and the path must outlive this object; RunTrends
  // declares them before it.
  DaySink& days;
  const std::string& path;
  Replacement file;
  // Lines not yet handed to the file. Flush empties it even when nothing could be appended, so it
  // does not grow after a failure.
  std::string pending;
  // The first failure since the file was begun. Flush appends nothing once it is set, and
  // RunTrends reports it after the scan.
  host::IoError err = host::IoError::None;

  JsonOutput(DaySink& d, const std::string& p) : days(d), path(p) {}
  // When the reading starts over, lines of the abandoned one are dropped and the file is begun
  // anew, with err replaced by the new result. This is done before the next sink begins, so that
  // its lines meet a fresh start. With no path the file is left alone.
  void Begin(long long newest) override {
    pending.clear();
    if (!path.empty()) err = file.Begin(path);
    days.Begin(newest);
  }
  // Makes no line itself: lines come back through the builder's callback, which calls Line.
  void Day(const DayTally& day) override { days.Day(day); }
  void Line(const std::string& line) {
    pending += line;
    // Hands the lines on at 1,048,576 bytes, so memory holds about that much however long the
    // period is.
    if (pending.size() >= (1 << 20)) Flush();
  }
  void Flush() {
    if (err == host::IoError::None) err = file.Append(pending);
    pending.clear();
  }
};

// The history, opened to write; what the run says of it, and whether the page is from the logs
// alone for it.
bool OpenHistory(const TrendsRun& run, history::HistoryFile& history) {
  const std::string path = history::HistoryPath(run.program_dir);
  const history::State state = history.Open(path, true);
  const std::string named = "nvtally-trends: the history " + QuotedPath(path);
  switch (state) {
    case history::State::Usable:
      // A history that can only be read still counts as usable, so its days can fill in for
      // trimmed logs.
      if (!history.writable()) {
        run.say(named + " cannot be written (" + history.failure() +
                "): it is read, and the days read now are not kept");
      }
      return true;
    case history::State::Missing:
    case history::State::CannotOpen:
      // A file there that cannot even be read holds days the outputs would go without.
      if (state == history::State::CannotOpen && host::Exists(path)) {
        run.say(named + " cannot be read (" + history.failure() + "); it is left as it is");
        return false;
      }
      // Reached when no file stands at the path. No kept days are lost to the outputs, so the
      // history does not count as unusable and the run can still end with kTrendsOk.
      run.say(named + " cannot be written (" + history.failure() +
              "): the days read now are not kept");
      return true;
    case history::State::Newer:
      run.say(named + " is of a later version of Nodevisitortally (" + history.failure() +
              "); this one leaves it as it is");
      return false;
    case history::State::Damaged:
    case history::State::Foreign:
      run.say(named + " is " + history::StateText(history) + "; it is left as it is");
      return false;
  }
  // A state that no case names counts as unusable.
  return false;
}

}  // namespace

// A failure that rules out an output returns at once with its status. An unusable history does
// not: the outputs are still written, and its status is given at the very end.
int RunTrends(const TrendsRun& run) {
  std::optional<Options> options = ParseOptions(run);
  if (!options) return kTrendsUsage;
  Settings settings;
  if (std::optional<std::string> unusable =
          LoadUsableSettings("nvtally-trends", run.program_dir, settings)) {
    run.say(*unusable);
    return kTrendsNoConfiguration;
  }
  PeriodChoice& choice = options->choice;
  // A last_days of 0 means that --days was not given, as ParseOptions refuses values below 1. With
  // --from alone the default stays out.
  if (!choice.from && !choice.to && choice.last_days == 0) {
    choice.last_days = kDefaultDays;
  }
  // Returns the status, so that a caller can tell the failure and return in one statement;
  // make_dir and write use only the telling.
  const auto cannot_write = [&](const std::string& path, host::IoError err) {
    run.say("nvtally-trends: cannot write " + QuotedPath(path) + ": " + ReasonText(err));
    return kTrendsCannotWrite;
  };
  const auto make_dir = [&](const std::string& dir) {
    const host::IoError err = host::MakeDirectories(dir);
    if (err != host::IoError::None) cannot_write(dir, err);
    return err == host::IoError::None;
  };
  // A file's directory is made as --out and --csv make theirs.
  const auto make_dir_of = [&](const std::string& file) {
    const size_t end = file.find_last_of("/\\");
    // A bare name, or one whose last separator is its first character, has no directory to make.
    // For "out/july/page.html" end is 8, and "out/july" is made.
    return end == std::string::npos || end == 0 || make_dir(file.substr(0, end));
  };
  // The JSON lines are written while the logs are read, into a directory that must be there.
  if (!options->json.empty() && !make_dir_of(options->json)) return kTrendsCannotWrite;
  // A pointer, because the builder's callback needs outputs, which is made later and itself
  // reaches the builder through days. The callback captures it by reference and so sees it set
  // below; without --json it stays null and no line is made.
  JsonOutput* json = nullptr;
  PeriodBuilder builder(choice, [&](const DayRow& row, const history::Day& tally) {
    if (json) json->Line(JsonLine(row, tally));
  });
  history::HistoryFile history;
  const bool history_usable = OpenHistory(run, history);
  // An unusable history is passed as null here and to the scan, so neither is given the file to
  // work with.
  HistoryDays days(&builder, history_usable ? &history : nullptr);
  JsonOutput outputs(days, options->json);
  if (!options->json.empty()) json = &outputs;
  const DayScan scan =
      ScanGoingOn(settings, history_usable ? &history : nullptr, run.today, outputs, run.progress);
  if (!scan.list_found) {
    run.say("nvtally-trends: there is no log list " +
            QuotedPath(LogDir(settings.log_path).LogList()) +
            " (saving the setup dialog of nvtally makes it)");
    return kTrendsNoLogList;
  }
  for (const std::string& log : scan.skipped) {
    run.say("nvtally-trends: " + Quoted(log) + " in the log list does not exist; passed over");
  }
  // One unreadable log is enough to stop. The return comes before StoreReadings and Commit, so
  // incomplete figures are neither stored as readings nor committed as JSON.
  if (!scan.problems.empty()) {
    for (const FileFailure& p : scan.problems) {
      run.say("nvtally-trends: cannot read " + QuotedPath(p.path) + ": " + ProblemText(p));
    }
    run.say("nvtally-trends: nothing written, as the figures would leave those logs out");
    return kTrendsUnreadableLog;
  }
  days.StoreReadings(NextReadings(settings, scan));
  // A history that cannot be kept is only told; the outputs and the exit status stay as they would
  // be. days is finished before builder, which stands behind it in the chain.
  if (!days.Finish()) {
    run.say("nvtally-trends: the history " + QuotedPath(history::HistoryPath(run.program_dir)) +
            " could not be kept (" + days.failure() + "): the days read now are not kept");
  }
  const Period period = builder.Finish(scan.logs);
  if (period.days.empty() && period.oldest_held) run.say("nvtally-trends: " + HeldDaysText(period));
  // Flush sends the last lines, which never reached the size limit. Commit follows only if
  // beginning and appending went well, and a failure of any of the three is told here.
  if (json) {
    json->Flush();
    if (json->err == host::IoError::None) json->err = json->file.Commit();
    if (json->err != host::IoError::None) return cannot_write(options->json, json->err);
  }
  // Each output is made and written in turn, so that only one of them is in memory at a time.
  const auto write = [&](const std::string& path, const std::string& bytes) {
    const host::IoError err = ReplaceFileWith(path, bytes);
    if (err != host::IoError::None) cannot_write(path, err);
    return err == host::IoError::None;
  };
  // One page serves both --html and --out. The directory is made before the write, and a failure
  // of either has already been told, leaving only the status to return.
  if (!options->html.empty() || !options->out.empty()) {
    const std::string page =
        HtmlPage(period, builder.Page(run.today), settings.bbs_name, run.made_at);
    if (!options->html.empty() && !(make_dir_of(options->html) && write(options->html, page))) {
      return kTrendsCannotWrite;
    }
    if (!options->out.empty() &&
        !(make_dir(options->out) && write(host::JoinPath(options->out, "trends.html"), page))) {
      return kTrendsCannotWrite;
    }
  }
  if (!options->csv.empty()) {
    if (!make_dir(options->csv)) return kTrendsCannotWrite;
    // Stops at the first file that fails; those written before it stay.
    for (const CsvFile& f : CsvFiles(period)) {
      if (!write(host::JoinPath(options->csv, f.name), f.bytes)) return kTrendsCannotWrite;
    }
  }
  if (!history_usable) {
    run.say("nvtally-trends: history unusable: the page is from the logs alone");
    return kTrendsHistoryUnusable;
  }
  return kTrendsOk;
}

}  // namespace nv::trends
