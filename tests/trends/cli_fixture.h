// A board of one log and a run of nvtally-trends over it, for the command line's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "trends/cli.h"

namespace nv::trends {

struct CliTest : ::testing::Test {
  nvtest::TempDir dir;
  std::vector<std::string> said;

  void SetUpBoard(const std::string& list) {
    // Read by position: the fourth line is LogPath, here the same temporary directory, and the
    // seventh is TrimDays.
    nvtest::WriteFile(dir.File("NVTALLY.INI"),
                      "My BBS\r\nSysop\r\nLOCAL\r\n" + dir.path + "\r\n\r\n\r\nNONE\r\n");
    // An empty `list` writes no NVTALLY.ACT, which gives a test its missing log list.
    if (!list.empty()) nvtest::WriteFile(dir.File("NVTALLY.ACT"), list);
    nvtest::WriteFile(dir.File("ACTIVITY.1"),
                      nvtest::Crlf({std::string(40, '-'), "10:00 ANN LEE [1] - X on 3/20/97",
                                    std::string(40, '-')}));
  }
  // Runs in the test's own process with today fixed at 3/21/97, the day after the log's one call.
  // `said` keeps growing from run to run, so clear it before checking what a later run says.
  int Run(std::vector<std::string> args) {
    TrendsRun run;
    run.program_dir = dir.path;
    run.today = {1997, 3, 21};
    run.args = std::move(args);
    run.say = [this](const std::string& line) { said.push_back(line); };
    return RunTrends(run);
  }
  std::string Said() const {
    std::string all;
    for (const std::string& s : said) all += s + "\n";
    return all;
  }
};

}  // namespace nv::trends
