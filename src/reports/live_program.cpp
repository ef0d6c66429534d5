#include "reports/live_program.h"

#include <ctime>
#include <set>

#include "core/configuration_lines.h"
#include "core/failure_text.h"
#include "core/startup.h"
#include "core/work_files.h"
#include "maintenance/finish_rewrites.h"
#include "reports/bulletin_paths.h"
#include "reports/live_bulletins.h"

namespace nv {

namespace {

constexpr char kName[] = "nvtally-live";

constexpr ExitStatusRow kExitStatuses[] = {
    {kExitOk, "stopped when asked (SIGTERM, a console's close), or --once wrote the bulletins"},
    {kExitParserFailure, "--once: the day could not be tallied: no bulletin was replaced"},
    {kExitBulletinFailure, "--once: a bulletin could not be written: named"},
    {kExitNoConfiguration,
     "no usable NVTALLY.INI: none, unreadable, line 4 empty, or a bulletin path that names "
     "another file"},
    {kExitRunLockHeld, "another nvtally-live follows the same log directory: named"},
    {kExitNoLogList, "--once: the log list NVTALLY.ACT is missing or unreadable: nothing was read"},
    {kExitSomeLogsUnread,
     "--once: some listed logs could not be read: the bulletins show the rest"},
    {kLiveUsage, "a bad option"},
};

// The byte of NVLIVE.LCK that the running follower holds; the text before it names the
// process, which a second start reads (Windows keeps a locked byte from every other reader).
constexpr uint64_t kLiveSlot = 4096;

// Holds the directory's follower lock, or says which process holds it.
bool TakeLiveLock(const Program& program, host::File& lock, std::string& holder) {
  const std::string path = LogDir(program.settings.log_path).LiveLock();
  // A log directory where no lock file can be made holds no bulletin state of ours either: the
  // run goes on, as a batch run does without its run lock.
  if (host::Open(path, host::OpenMode::ReadWrite, lock) != host::IoError::None) return true;
  if (host::LockSlot(lock, kLiveSlot) != host::IoError::None) {
    holder.assign(200, '\0');
    size_t got = 0;
    if (host::ReadAt(lock, 0, holder.data(), holder.size(), got) != host::IoError::None) got = 0;
    holder.resize(got);
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == '\r' || !holder.back()))
      holder.pop_back();
    return false;
  }
  const std::string text = "process " + std::to_string(host::ProcessId()) + " for " +
                           QuotedPath(program.program_dir) + "\r\n";
  host::Ignore(host::SetSize(lock, 0));  // the name is a courtesy to a second start
  host::Ignore(host::WriteAt(lock, 0, text.data(), text.size()));
  return true;
}

std::string Now() {
  const std::time_t now = std::time(nullptr);
  char text[32] = "";
  if (const std::tm* local = std::localtime(&now)) {
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
  }
  return text;
}

// Why the bulletins were written this time.
const char* Reason(const LiveBulletins& live, const LiveLook& look, bool first) {
  if (first) return "the first look";
  if (live.board.new_day) return "a new day";
  if (look.changed) return "the logs changed";
  return "tried again";
}

// The files whose change the bulletins depend on: the log list and the listed logs.
std::vector<std::string> WatchedFiles(const Program& program, const LiveBulletins& live) {
  std::vector<std::string> paths{LogDir(program.settings.log_path).LogList()};
  for (const FollowedBoard::Listed& listed : live.board.listed) paths.push_back(listed.path);
  return paths;
}

}  // namespace

const char kLiveUsageText[] =
    "usage: nvtally-live [--once] [--verbose | -v]\n"
    "       nvtally-live --help | -h | /? | --version\n"
    "\n"
    "Keeps the ANSI and the HTML bulletin up to date while the BBS writes its logs: it follows\n"
    "the logs that NVTALLY.ACT lists, as the windows' Follow The Logs does, and after each change\n"
    "that alters a figure or a line of today's bulletins it replaces them whole with what\n"
    "\"nvtally OUTPUT\" would write at that moment. It writes no tally file and never trims, so\n"
    "nvtally and its batch run work beside it. It runs until it is stopped (SIGTERM, Ctrl+C, the\n"
    "console's close) and ends after the write in hand. A file it cannot read or write is one\n"
    "line on standard error when that begins (and one when it ends); it keeps trying.\n"
    "\n"
    "  --once          write the bulletins once and end, with the batch run's exit status\n"
    "  --verbose, -v   tell each write, its time and its reason, on standard output\n"
    "\n"
    "NVTALLY.INI is looked for where nvtally looks for it (nvtally --help tells where).\n";

std::span<const ExitStatusRow> LiveExitStatuses() { return kExitStatuses; }

LiveOptions ParseLiveOptions(const std::vector<std::string>& args) {
  LiveOptions options;
  ParseFlags(args,
             {{"--once", &options.once}, {"--verbose", &options.verbose}, {"-v", &options.verbose}},
             options.info, options.bad);
  return options;
}

int RunLiveProgram(Program& program, const LiveOptions& options, const LiveReporter& report) {
  const auto complain = [&](const std::string& line) { report.complain(kName + (": " + line)); };
  if (std::optional<std::string> unusable =
          LoadUsableSettings(kName, program.program_dir, program.settings)) {
    report.complain(*unusable);
    return kExitNoConfiguration;
  }
  if (const std::optional<BulletinClash> clash =
          FindBulletinClash(program.settings, program.program_dir)) {
    complain(ClashText(*clash) + "; no bulletin was written");
    return kExitNoConfiguration;
  }
  host::File live_lock;
  if (std::string holder; !options.once && !TakeLiveLock(program, live_lock, holder)) {
    complain("another nvtally-live (" +
             (holder.empty() ? std::string("its process unknown") : holder) +
             ") follows the logs in " + QuotedPath(program.settings.log_path) +
             " and writes their bulletins");
    return kExitRunLockHeld;
  }
  // A rewrite a killed run left half done is finished before anything reads a log.
  for (const std::string& note : FinishRewrites(program.settings.log_path)) complain(note);
  if (!options.once) host::CatchStopRequests();

  KeepTallyInMemory(program.tally);
  LiveBulletins live;
  host::ChangeWatch watch;
  std::set<std::string> told;  // the troubles standing, each said once
  for (bool first = true;; first = false) {
    const LiveLook look = LookAndWrite(program, live);
    const std::set<std::string> now(look.troubles.begin(), look.troubles.end());
    for (const std::string& trouble : now) {
      if (!told.count(trouble)) complain(trouble);
    }
    for (const std::string& trouble : told) {
      if (!now.count(trouble)) complain("no longer: " + trouble);
    }
    told = now;
    for (const std::string& bulletin : look.replaced) {
      report.say(Now() + " " + kName + ": wrote the " + bulletin + " (" +
                 Reason(live, look, first) + ")");
    }
    if (options.once) return look.status;
    watch.Watch(WatchedFiles(program, live));
    // Writes close together make one look, a short while after the first.
    if (watch.Wait(std::chrono::milliseconds(kFollowPollMs))) {
      (void)watch.Wait(std::chrono::milliseconds(kFollowGatherMs));
    }
    if (host::StopRequested()) return kExitOk;
  }
}

}  // namespace nv
