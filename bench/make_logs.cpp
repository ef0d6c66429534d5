// nvtally_make_logs DIR --date M/D/YY --nodes N --days D --seed S [--bytes B] [--hostile]
//                   [--bots K] [--sessions K] [--callers K] [--activities K]
//                   [--now HH:MM] [--gap D] [--today-sessions K]
// Writes a BBS log directory: ACTIVITY.1..N, WILDCAT.LOG and NVTALLY.ACT. With --now, the
// demo's logs: today as a board holds it at that time of day. With --gap, the earlier days end D
// days before today; --today-sessions gives today a number of sessions of its own.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "log_generator.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: nvtally_make_logs DIR --date M/D/YY --nodes N --days D --seed S "
               "[--bytes B] [--hostile] [--bots K] [--sessions K] [--callers K] [--activities K] "
               "[--now HH:MM] [--gap D] [--today-sessions K]\n");
  return 2;
}

bool ParseDate(const std::string& text, nvgen::Day& day) {
  int m = 0, d = 0, y = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d/%d/%d%c", &m, &d, &y, &tail) != 3) return false;
  if (m < 1 || m > 12 || d < 1 || d > 31 || y < 0 || y > 99) return false;
  day = {y < 70 ? 2000 + y : 1900 + y, m, d};
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-')
    return Usage();  // no directory given, or a flag such as --help
  const std::string dir = argv[1];
  nvgen::LogOptions options;
  for (int i = 2; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--hostile") {
      options.hostile = true;
      continue;
    }
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    char* end = nullptr;
    const unsigned long long number = std::strtoull(value.c_str(), &end, 10);
    const bool numeric = end != value.c_str() && *end == '\0';
    if (flag == "--date") {
      if (!ParseDate(value, options.today)) return Usage();
    } else if (flag == "--now") {
      int h = 0, m = 0;
      char tail = 0;
      if (std::sscanf(value.c_str(), "%d:%d%c", &h, &m, &tail) != 2 || h < 0 || h > 23 || m < 0 ||
          m > 59) {
        return Usage();
      }
      options.now_minute = h * 60 + m;
    } else if (!numeric) {
      return Usage();
    } else if (flag == "--nodes") {
      options.nodes = static_cast<int>(number);
    } else if (flag == "--days") {
      options.days = static_cast<int>(number);
    } else if (flag == "--seed") {
      options.seed = number;
    } else if (flag == "--bytes") {
      options.bytes = number;
    } else if (flag == "--bots") {
      options.bot_names = static_cast<int>(number);
    } else if (flag == "--sessions") {
      options.sessions_per_day = static_cast<int>(number);
    } else if (flag == "--callers") {
      options.callers = static_cast<int>(number);
    } else if (flag == "--activities") {
      options.activities = static_cast<int>(number);
    } else if (flag == "--today-sessions") {
      options.today_sessions = static_cast<int>(number);
    } else if (flag == "--gap") {
      options.gap = std::max(1, static_cast<int>(number));
    } else {
      return Usage();
    }
  }
  if (options.nodes < 1 || options.days < 1) return Usage();
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  if (!nvgen::WriteLogSet(options, dir)) {
    std::fprintf(stderr, "nvtally_make_logs: cannot write the logs in %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
