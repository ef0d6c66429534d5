#include "windows/viewer_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace nv {
namespace {

std::vector<std::string> Rows(const ViewerLines& lines) {
  std::vector<std::string> rows;
  for (int i = 0; i < lines.rowCount(); ++i) rows.emplace_back(lines.Line(i));
  return rows;
}

// Checked against a plain list of strings: lines of every size, from none to several times a
// block, repeated or not, as a day of requests appends them.
TEST(ViewerLines, KeepsEveryLineWholeAndInOrder) {
  // Not std::mt19937: the Windows runner links a static Qt whose random generator counts on its
  // own copy of that engine's refill, and ours would be the copy kept.
  std::minstd_rand random(7);
  std::vector<std::string> expected;
  ViewerLines lines;
  for (int i = 0; i < 400; ++i) {
    const int kind = static_cast<int>(random() % 30);
    std::string line;
    if (kind == 0 && !expected.empty()) {
      line = expected.back();  // listed once more, as a server-log line that passes two tests
    } else {
      const size_t size = kind == 1 ? (1u << 20) + random() % (3u << 20) : random() % 9000;
      line.assign(size, static_cast<char>('a' + i % 26));
      if (!line.empty()) line.back() = static_cast<char>(i);
    }
    lines.Append(line);
    expected.push_back(line);
    if (i % 97 == 0) lines.Commit();
  }
  lines.Commit();
  EXPECT_EQ(Rows(lines), expected);

  lines.Clear();
  EXPECT_EQ(lines.rowCount(), 0);
  lines.Append("after");
  lines.Commit();
  EXPECT_EQ(Rows(lines), std::vector<std::string>{"after"});
}

// A row draws, and a screen reader hears, the start of a long line and an ellipsis; the line
// itself stays whole.
TEST(ViewerLines, ALongLineIsDrawnUpToTheScreensWorth) {
  const struct {
    size_t size;
    bool cut;
  } cases[] = {
      {kShownBytes - 1, false}, {kShownBytes, false}, {kShownBytes + 1, true}, {10u << 20, true}};
  for (const auto& c : cases) {
    std::string line(c.size, 'x');
    line[0] = '\x01';  // drawn as the screen shows it, as in every row
    line[kShownBytes - 2] = 'y';
    QString expected(static_cast<qsizetype>(std::min(c.size, kShownBytes)), QChar(u'x'));
    expected[0] = QChar(0x263A);
    expected[kShownBytes - 2] = QChar(u'y');
    if (c.cut) expected += QChar(0x2026);

    ViewerLines lines;
    lines.Append(line);
    lines.Commit();
    EXPECT_EQ(lines.data(lines.index(0), Qt::DisplayRole).toString(), expected) << c.size;
    EXPECT_EQ(lines.Line(0), line) << c.size;
  }
}

}  // namespace
}  // namespace nv
