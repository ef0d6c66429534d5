// The demo's sample logs read as a board's logs do at the time the demo runs: nothing of today
// after that minute, every kind of session among today's, one caller still on line, and no line
// of today without a caller (which would make a row without a name).
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

#include "log_generator.h"
#include "support/temp_dir.h"

namespace {

int MinuteOf(const std::string& line) {
  return std::stoi(line.substr(0, 2)) * 60 + std::stoi(line.substr(3, 2));
}

bool Timed(const std::string& line) {
  return line.size() >= 5 && std::isdigit(static_cast<unsigned char>(line[0])) &&
         std::isdigit(static_cast<unsigned char>(line[1])) && line[2] == ':';
}

TEST(DemoLogs, TodayUpToNowWithEveryKindOfSession) {
  for (const int now : {0, 20, 3 * 60 + 15, 23 * 60 + 59}) {
    SCOPED_TRACE(now);
    nvtest::TempDir dir;
    nvgen::LogOptions options;
    options.today = {2026, 12, 20};
    options.now_minute = now;
    ASSERT_TRUE(nvgen::WriteLogSet(options, dir.path));
    const std::string key = nvgen::DateKey(options.today);

    std::string today_text;
    std::string last_of_node_1;
    for (int node = 1; node <= options.nodes; ++node) {
      std::istringstream log(nvtest::ReadFile(dir.File("ACTIVITY." + std::to_string(node))));
      bool today = false;
      std::string line, since_last_header;
      while (std::getline(log, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find(key) != std::string::npos) {
          today = true;
          EXPECT_GT(line.find('['), 8u) << line;  // a caller's sign-on line
          since_last_header.clear();
        }
        if (!today) continue;
        if (Timed(line)) {
          EXPECT_LE(MinuteOf(line), now) << line;
        }
        today_text += line + "\n";
        since_last_header += line + "\n";
      }
      if (node == 1) last_of_node_1 = since_last_header;
    }
    for (const char* kind : {"Running door", "uploaded", "downloaded", "Wrote message",
                             "Run client", "failed password check"}) {
      EXPECT_NE(today_text.find(kind), std::string::npos) << kind;
    }
    EXPECT_FALSE(last_of_node_1.empty());
    EXPECT_EQ(last_of_node_1.find("Signed"), std::string::npos) << last_of_node_1;
    EXPECT_EQ(last_of_node_1.find(std::string(40, '-')), std::string::npos) << last_of_node_1;
  }
}

}  // namespace
