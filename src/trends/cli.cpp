#include "trends/cli.h"

#include <optional>

#include "core/replace_file.h"
#include "core/settings.h"
#include "core/today_key.h"
#include "trends/date_keys.h"
#include "trends/exports.h"
#include "trends/html_page.h"
#include "trends/period.h"

namespace nv::trends {

const char kTrendsUsageText[] =
    "usage: nvtally-trends [--html FILE] [--csv DIR] [--json FILE] [--out DIR]\n"
    "                      [--days N] [--from DATE] [--to DATE] [--help]\n"
    "Tallies every day the activity logs hold, by the rules of the daily run, and writes\n"
    "  --html FILE  one self-contained page of charts and tables\n"
    "  --csv DIR    one CSV file per table (days, hours, callers, doors, logs, failed_logins)\n"
    "  --json FILE  JSON Lines, one object per day\n"
    "  --out DIR    where trends.html, trends.jsonl and the CSV files go when none of the\n"
    "               three is given (default: the current directory)\n"
    "  --days N     only the last N days; --from, --to: the first and last day\n"
    "               (YYYY-MM-DD or M/D/YY)\n"
    "NVTALLY.INI beside the program names the log directory and its log list NVTALLY.ACT.\n"
    "Exit status: 0 done, 1 a log could not be read, 2 bad option, 3 no NVTALLY.INI,\n"
    "4 no log list, 5 an output could not be written.\n";

namespace {

struct Options {
  std::string html, csv, json, out;
  PeriodChoice choice;
  bool help = false;
};

// Nothing, with the complaint said, when the options are wrong.
std::optional<Options> ParseOptions(const TrendsRun& run) {
  Options o;
  const auto bad = [&](const std::string& why) {
    run.say("nvtally-trends: " + why + " (--help tells the options)");
    return std::nullopt;
  };
  for (size_t i = 0; i < run.args.size(); ++i) {
    const std::string& flag = run.args[i];
    if (flag == "--help" || flag == "-h") {
      o.help = true;
      continue;
    }
    if (flag != "--html" && flag != "--csv" && flag != "--json" && flag != "--out" &&
        flag != "--days" && flag != "--from" && flag != "--to") {
      return bad("unknown option \"" + flag + "\"");
    }
    if (i + 1 >= run.args.size() || run.args[i + 1].empty()) {
      return bad(flag + " needs a value");
    }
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
      if (value.size() > 6 || value.find_first_not_of("0123456789") != std::string::npos ||
          std::stoi(value) < 1) {
        return bad("--days takes a number of days, 1 or more, not \"" + value + "\"");
      }
      o.choice.last_days = std::stoi(value);
    } else {
      const std::optional<host::Date> date = ParseDate(value, run.today);
      if (!date) return bad(flag + " takes a date as YYYY-MM-DD or M/D/YY, not \"" + value + "\"");
      (flag == "--from" ? o.choice.from : o.choice.to) = date;
    }
  }
  if (o.choice.from && o.choice.to && DayNumber(*o.choice.to) < DayNumber(*o.choice.from)) {
    return bad("--to is before --from");
  }
  if (o.html.empty() && o.csv.empty() && o.json.empty()) {
    const std::string dir = o.out.empty() ? "." : o.out;
    o.html = dir + "/trends.html";
    o.json = dir + "/trends.jsonl";
    o.csv = dir;
  }
  return o;
}

}  // namespace

int RunTrends(const TrendsRun& run) {
  const std::optional<Options> options = ParseOptions(run);
  if (!options) return kTrendsUsage;
  if (options->help) {
    run.say(std::string(kTrendsUsageText, sizeof kTrendsUsageText - 2));
    return kTrendsOk;
  }
  if (!host::Exists(host::JoinPath(run.program_dir, kConfigFileName))) {
    run.say("nvtally-trends: there is no " + std::string(kConfigFileName) + " in " +
            run.program_dir + " (start nvtally once without arguments to set it up)");
    return kTrendsNoConfiguration;
  }
  const Settings settings = LoadSettings(run.program_dir);
  const DayScan scan = ScanAllDays(settings, run.today, run.progress);
  if (!scan.list_found) {
    run.say("nvtally-trends: there is no log list " +
            host::JoinPath(settings.log_path, kLogListName) +
            " (saving the setup dialog of nvtally makes it)");
    return kTrendsNoLogList;
  }
  for (const std::string& log : scan.skipped) {
    run.say("nvtally-trends: " + log + " in the log list does not exist; passed over");
  }
  if (!scan.problems.empty()) {
    for (const ScanProblem& p : scan.problems) {
      run.say("nvtally-trends: cannot read " + host::JoinPath(settings.log_path, p.log) + ": " +
              p.what);
    }
    run.say("nvtally-trends: nothing written, as the figures would leave those logs out");
    return kTrendsUnreadableLog;
  }
  const Period period = MakePeriod(scan, options->choice);
  // Each output is made and written in turn, so that only one of them is in memory at a time.
  const auto write = [&](const std::string& path, const std::string& bytes) {
    if (ReplaceFileWith(path, bytes) == host::IoError::None) return true;
    run.say("nvtally-trends: cannot write " + path);
    return false;
  };
  if (!options->html.empty() && !write(options->html, HtmlPage(period, settings.bbs_name))) {
    return kTrendsCannotWrite;
  }
  if (!options->json.empty() && !write(options->json, JsonLines(period))) return kTrendsCannotWrite;
  if (!options->csv.empty()) {
    for (const CsvFile& f : CsvFiles(period)) {
      if (!write(options->csv + "/" + f.name, f.bytes)) return kTrendsCannotWrite;
    }
  }
  return kTrendsOk;
}

}  // namespace nv::trends
