#include "maintenance/kept_lines.h"

#include <gtest/gtest.h>

#include <random>

#include "core/line_reader.h"
#include "core/text.h"
#include "support/temp_dir.h"

namespace nv {
namespace {

struct StringOutput : Output {
  std::string bytes;
  host::IoError Put(std::string_view b) override {
    bytes.append(b);
    return host::IoError::None;
  }
};

// The copy fed in blocks cut at the given sizes (the last size repeats).
std::string Copy(std::string_view log, LastLine rule, const std::vector<size_t>& cuts = {1 << 20}) {
  StringOutput out;
  KeptLines kept(rule, out);
  size_t at = 0;
  for (size_t i = 0; at < log.size(); ++i) {
    const size_t n = std::min(cuts[std::min(i, cuts.size() - 1)], log.size() - at);
    EXPECT_EQ(kept.Feed(log.substr(at, n)), host::IoError::None);
    at += n;
  }
  EXPECT_EQ(kept.Finish(), host::IoError::None);
  return out.bytes;
}

// The plain way: every line as the line reader gives it, followed by CR LF, the last one left
// out when it is blank in an activity log (the server log keeps it). The pair: the copy of an
// activity log, then that of the server log.
std::pair<std::string, std::string> Reference(const nvtest::TempDir& dir, const std::string& log) {
  nvtest::WriteFile(dir.File("LOG"), log);
  host::File file;
  EXPECT_EQ(host::Open(dir.File("LOG"), host::OpenMode::Read, file), host::IoError::None);
  LineReader reader(file);
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.ReadLine(line)) lines.emplace_back(line);
  const std::string server = nvtest::Crlf(lines);
  if (!lines.empty() && Trim(lines.back()).empty()) lines.pop_back();
  return {nvtest::Crlf(lines), server};
}

TEST(KeptLines, LineEnds) {
  const struct {
    const char* log;
    const char* activity;  // the copy of an activity log
    const char* server;    // the copy of the server log
  } cases[] = {
      {"a\r\nb\r\n", "a\r\nb\r\n", "a\r\nb\r\n"},
      // LF alone, and a last line without a line end
      {"a\nb\r\nc", "a\r\nb\r\nc\r\n", "a\r\nb\r\nc\r\n"},
      // a CR that is not before a LF belongs to its line
      {"a\rb\r\r\nc\r", "a\rb\r\r\nc\r\r\n", "a\rb\r\r\nc\r\r\n"},
      // a blank last line, ended or not, empty or of spaces
      {"a\r\n\r\n", "a\r\n", "a\r\n\r\n"},
      {"a\r\n   \r\n", "a\r\n", "a\r\n   \r\n"},
      {"a\r\n   ", "a\r\n", "a\r\n   \r\n"},
      {"a\r\n  \n", "a\r\n", "a\r\n  \r\n"},
      // blank lines that are not the last stay in both
      {"a\r\n\r\n  \r\nb\r\n", "a\r\n\r\n  \r\nb\r\n", "a\r\n\r\n  \r\nb\r\n"},
      // only the last blank line goes
      {"a\r\n\r\n\r\n", "a\r\n\r\n", "a\r\n\r\n\r\n"},
      // spaces and a CR with more after them are no blank line
      {"a\r\n  \r", "a\r\n  \r\r\n", "a\r\n  \r\r\n"},
      {"a\r\n  \r \r\n", "a\r\n  \r \r\n", "a\r\n  \r \r\n"},
      {"a\r\n\t\r\n", "a\r\n\t\r\n", "a\r\n\t\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Copy(c.log, LastLine::DropBlank), c.activity) << c.log;
    EXPECT_EQ(Copy(c.log, LastLine::Keep), c.server) << c.log;
    // fed a byte at a time, which puts every block edge at every place
    EXPECT_EQ(Copy(c.log, LastLine::DropBlank, {1}), c.activity) << c.log;
    EXPECT_EQ(Copy(c.log, LastLine::Keep, {1}), c.server) << c.log;
  }
}

TEST(KeptLines, MatchesThePlainWayOnGeneratedLogs) {
  nvtest::TempDir dir;
  std::mt19937 random(4);
  const std::string pieces[] = {"10:00 JOHN DOE on 3/20/97",
                                "x",
                                " ",
                                "  ",
                                "\r",
                                "\n",
                                "\r\n",
                                "\r\n",
                                "\r\n",
                                "\r\r\n",
                                "\n\n",
                                "   \r\n"};
  for (int round = 0; round < 1000; ++round) {
    std::string log = "3/13/97 cutoff line";
    const int count = static_cast<int>(random() % 30);
    for (int i = 0; i < count; ++i) log += pieces[random() % std::size(pieces)];
    std::vector<size_t> cuts;
    for (int i = 0; i < 8; ++i) cuts.push_back(1 + random() % 12);
    const auto [activity, server] = Reference(dir, log);
    ASSERT_EQ(Copy(log, LastLine::DropBlank, cuts), activity) << testing::PrintToString(log);
    ASSERT_EQ(Copy(log, LastLine::Keep, cuts), server) << testing::PrintToString(log);
    ASSERT_EQ(Copy(log, LastLine::DropBlank), activity) << testing::PrintToString(log);
  }
}

}  // namespace
}  // namespace nv
