// nvtally_append_wait_bench LOGDIR M/D/YY NAME
// How long a BBS node waits to append beside each reader of the logs. A node thread per log
// (ACTIVITY.* of the list and WILDCAT.LOG) keeps the log open for appending, as a node does all
// day, and every 5 ms takes the whole-file lock with a blocking wait (F_OFD_SETLKW, as the README
// tells writers to), appends a line and lets go. Each reader runs once over LOGDIR for the day
// M/D/YY while they append: the scan, the server-log viewer, the caller details of NAME, the
// trends reading and the follower's first reading (which reads every log whole). Prints, per
// reader: "reader=scan seconds=1.234 result=0 appends=456 longest_wait_ms=0.12", where result is
// what it read (the scan: logs left unread; the viewers: lines shown; trends: days; the
// follower: logs read). Target: at most 50 ms.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/follow.h"
#include "core/messages.h"
#include "core/program.h"
#include "core/scan.h"
#include "core/text.h"
#include "trends/day_scan.h"
#include "viewers/caller_details.h"
#include "viewers/server_log.h"
#include "viewers/viewer.h"

namespace {

using Clock = std::chrono::steady_clock;

struct CountingViewer : nv::Viewer {
  size_t lines = 0;
  void SetCaption(std::string_view) override {}
  void SetHeader(std::string_view) override {}
  void SetButtonCaption(std::string_view) override {}
  void AddLine(std::string_view) override { ++lines; }
  void EmptyList() override { lines = 0; }
  void Show() override {}
};

struct CountingDays : nv::trends::DaySink {
  size_t days = 0;
  void Begin(long long) override { days = 0; }
  void Day(const nv::trends::DayTally&) override { ++days; }
};

// A node appending to one log, every 5 ms, under the whole-file lock.
class Node {
 public:
  explicit Node(const std::string& path) : fd_(::open(path.c_str(), O_WRONLY | O_APPEND)) {
    if (fd_ < 0) std::perror(path.c_str());
    thread_ = std::thread([this] { Run(); });
  }
  ~Node() {
    stop_ = true;
    thread_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  void Reset() {
    longest_ns_ = 0;
    appends_ = 0;
  }
  long long LongestNs() const { return longest_ns_; }
  long long Appends() const { return appends_; }

 private:
  bool Lock(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return fcntl(fd_, type == F_UNLCK ? F_OFD_SETLK : F_OFD_SETLKW, &lock) == 0;
  }

  void Run() {
    static constexpr char kLine[] = "23:59 A NODE APPENDS A LINE OF NO DAY\r\n";
    while (!stop_ && fd_ >= 0) {
      const Clock::time_point asked = Clock::now();
      if (!Lock(F_WRLCK)) break;
      const long long waited =
          std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - asked).count();
      if (::write(fd_, kLine, sizeof kLine - 1) < 0) std::perror("append");
      Lock(F_UNLCK);
      longest_ns_ = std::max(longest_ns_.load(), waited);
      ++appends_;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  int fd_;
  std::atomic<bool> stop_ = false;
  std::atomic<long long> longest_ns_ = 0;
  std::atomic<long long> appends_ = 0;
  std::thread thread_;
};

host::Date g_today;
host::Date Today() { return g_today; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: nvtally_append_wait_bench LOGDIR M/D/YY NAME\n");
    return 2;
  }
  const std::string dir = argv[1];
  const std::string key = argv[2];
  int month = 0, day = 0, year = 0;
  if (std::sscanf(argv[2], "%d/%d/%d", &month, &day, &year) != 3) {
    std::fprintf(stderr, "not a date: %s\n", argv[2]);
    return 2;
  }
  g_today = {year < 70 ? 2000 + year : 1900 + year, month, day};
  host::SetClock(Today);  // the follower takes its day from the clock
  nv::ConsoleMessages messages;
  nv::Program program;
  program.settings.log_path = dir;
  program.today = g_today;
  program.today_key = key;
  program.messages = &messages;

  std::vector<std::unique_ptr<Node>> nodes;
  for (const char* log : {"ACTIVITY.1", "ACTIVITY.2", "ACTIVITY.3", "ACTIVITY.4", "WILDCAT.LOG"}) {
    nodes.push_back(std::make_unique<Node>(dir + "/" + log));
  }
  const std::string caller_line = "10:00 " + nv::PadRight(argv[3], 25) + "SOMEWHERE";
  const struct {
    const char* name;
    std::function<size_t()> read;  // what it read: logs, lines shown, days
  } readers[] = {
      {"scan",
       [&] {
         nv::ScanActivityLogs(program);
         return program.scan.unread.size();
       }},
      {"server-log-viewer",
       [&] {
         CountingViewer viewer;
         nv::OpenServerLog(nv::ReadingOf(program), viewer);
         return viewer.lines;
       }},
      {"caller-details-viewer",
       [&] {
         CountingViewer viewer;
         nv::OpenCallerDetails(ReadingOf(program), program.tally, viewer, caller_line,
                               nv::DetailsTrigger::DoubleClick);
         return viewer.lines;
       }},
      {"trends",
       [&] {
         CountingDays sink;
         nv::trends::ScanAllDays(program.settings, g_today, sink);
         return sink.days;
       }},
      {"follower",
       [&] {
         nv::FollowedBoard board;
         nv::ReadBoard(board, dir, program.log_waits);
         return static_cast<size_t>(std::count_if(board.listed.begin(), board.listed.end(),
                                                  [](const auto& log) { return log.readable; }));
       }},
  };
  for (const auto& reader : readers) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (auto& node : nodes) node->Reset();
    const Clock::time_point start = Clock::now();
    const size_t result = reader.read();
    const std::chrono::duration<double> took = Clock::now() - start;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a wait still running ends
    long long longest = 0, appends = 0;
    for (const auto& node : nodes) {
      longest = std::max(longest, node->LongestNs());
      appends += node->Appends();
    }
    std::printf("reader=%s seconds=%.3f result=%zu appends=%lld longest_wait_ms=%.2f\n",
                reader.name, took.count(), result, appends, static_cast<double>(longest) / 1e6);
    std::fflush(stdout);
  }
  return 0;
}
