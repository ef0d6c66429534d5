#include "core/line_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace nv {
namespace {

struct Reader {
  nvtest::TempDir dir;
  host::File file;
  std::unique_ptr<LineReader> reader;

  explicit Reader(const std::string& bytes) {
    nvtest::WriteFile(dir.File("log"), bytes);
    EXPECT_EQ(host::Open(dir.File("log"), host::OpenMode::Read, file), host::IoError::None);
    reader = std::make_unique<LineReader>(file);
  }

  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    std::string_view line;
    while (reader->ReadLine(line)) lines.emplace_back(line);
    EXPECT_TRUE(reader->AtEnd());
    return lines;
  }
};

using Lines = std::vector<std::string>;

TEST(LineReader, LineEnds) {
  const struct {
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},  // LF alone, and a last line without a line end
      {"a\r\n\r\n", {"a", ""}},
      {"a\rb\r\r\nc\r", {"a\rb\r", "c\r"}},  // a CR not before a LF belongs to the line
      {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
  };
  for (const auto& c : cases) EXPECT_EQ(Reader(c.bytes).Lines(), c.lines) << c.bytes;
}

TEST(LineReader, FieldsOfAList) {
  Reader r("  ACTIVITY.1, ACTIVITY.2\r\n\r\nACTIVITY.3 ,x\r\n");
  Lines fields;
  std::string field;
  while (r.reader->ReadField(field)) fields.push_back(field);
  EXPECT_EQ(fields, (Lines{"ACTIVITY.1", "ACTIVITY.2", "", "ACTIVITY.3 ", "x"}));
}

TEST(LineReader, SkipToLineContainingFindsWholeLinesAcrossBlocks) {
  std::string bytes(3 << 20, 'a');
  for (size_t i = 100; i < bytes.size(); i += 100) bytes[i] = '\n';
  const size_t at = (1 << 20) - 3;  // across the first block's end
  bytes.replace(at, 7, "NEEDLE!");
  Reader r(bytes);
  std::string_view line;
  ASSERT_TRUE(r.reader->SkipToLineContaining("NEEDLE", line));
  EXPECT_NE(line.find("NEEDLE!"), std::string_view::npos);
  EXPECT_EQ(line.size(), 99u);
  EXPECT_FALSE(r.reader->SkipToLineContaining("NEEDLE", line));
  EXPECT_TRUE(r.reader->AtEnd());
}

// A reader of lines asks AtEnd while it still holds the line just read (the last line of a log
// is fed as such): the line stays as read, also one that ends exactly where a block of the
// reader ends, whatever the block's size. Lines of eight bytes put a line end before every
// multiple of eight.
TEST(LineReader, ALineHeldWhileAtEndIsAskedStaysAsRead) {
  constexpr int kLines = (3 << 20) / 8;
  std::string bytes;
  char text[16];
  for (int i = 0; i < kLines; ++i) {
    std::snprintf(text, sizeof text, "%07d\n", i);
    bytes += text;
  }
  Reader r(bytes);
  std::string_view line;
  int wrong = 0;
  for (int i = 0; r.reader->ReadLine(line); ++i) {
    const bool at_end = r.reader->AtEnd();
    std::snprintf(text, sizeof text, "%07d", i);
    if (line != text || at_end != (i + 1 == kLines)) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

// The same for a line cut at its limit, whose rest AtEnd passes over.
TEST(LineReader, ACutLineHeldWhileAtEndIsAskedStaysAsRead) {
  const std::string cut(LineReader::kMaxLine, 'x');
  Reader r(cut + std::string(LineReader::kMaxLine / 2, 'y') + "\nnext\n");
  std::string_view line;
  ASSERT_TRUE(r.reader->ReadLine(line));
  EXPECT_FALSE(r.reader->AtEnd());
  EXPECT_TRUE(line == cut);
  ASSERT_TRUE(r.reader->ReadLine(line));
  EXPECT_EQ(line, "next");
  EXPECT_TRUE(r.reader->AtEnd());
}

// A bounded reading ends at its bound, whatever follows (a node's append, half written), and
// asks after every block it reads, also after one that found the file cut short.
TEST(LineReader, ABoundEndsTheReadingAndIsAskedAfterEachBlock) {
  const std::string block(1 << 20, 'a');
  const struct {
    const char* what;
    std::string bytes;
    uint64_t from, end;
    Lines lines;
    int asked;
  } cases[] = {
      {"a half line past the bound", "a\r\nb\r\nhalf", 0, 6, {"a", "b"}, 1},
      {"from a place", "a\r\nb\r\nc\r\n", 3, 6, {"b"}, 1},
      {"bound past the end", "a\r\n", 0, 1000, {"a"}, 2},
      {"three blocks", block + block + "x", 0, 2 * block.size() + 1, {block + block + "x"}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reader r(c.bytes);
    int asked = 0;
    r.reader =
        std::make_unique<LineReader>(r.file, c.from, ReadBound{c.end, [&](uint64_t) { ++asked; }});
    EXPECT_EQ(r.Lines(), c.lines);
    EXPECT_EQ(asked, c.asked);
  }
}

// A line longer than the limit is its first kMaxLine bytes; what follows it in the file is read
// as ever, and a text past the cut is not in the line.
TEST(LineReader, AnOverLongLineIsCutAndTheNextLinesFollow) {
  const size_t max = LineReader::kMaxLine;
  const std::string long_line = "HEAD" + std::string(max, 'x') + "TAIL";
  {
    Reader r(long_line + "\r\nnext\r\n");
    const Lines lines = r.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0] == long_line.substr(0, max));  // no diff of 16 MiB on failure
    EXPECT_EQ(lines[1], "next");
  }
  {
    Reader r(long_line + "\r\nno\r\nTAIL here\r\n");
    std::string_view line;
    ASSERT_TRUE(r.reader->SkipToLineContaining("TAIL", line));
    EXPECT_EQ(line, "TAIL here");
  }
  {
    Reader r(long_line + "\r\nno\r\n");
    std::string_view line;
    ASSERT_TRUE(r.reader->SkipToLineContaining("HEAD", line));
    EXPECT_EQ(line.size(), max);
    ASSERT_TRUE(r.reader->ReadLine(line));
    EXPECT_EQ(line, "no");
  }
  // Exactly as long as the limit, with CR LF: not cut at all.
  EXPECT_TRUE(Reader(std::string(max, 'y') + "\r\nz").Lines() ==
              (Lines{std::string(max, 'y'), "z"}));
  // Longer, and the last line: cut all the same.
  EXPECT_TRUE(Reader("a\n" + long_line).Lines() == (Lines{"a", long_line.substr(0, max)}));
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

// The fast search against the plain one, on texts made of few bytes so that the bytes it
// filters on match everywhere: dates of one month, hyphens, a slash at either end.
TEST(FindBytes, FindsWhatAPlainSearchFinds) {
  const char* const parts[] = {"12/20/26", "3/2/97", "/20/", "0/", "/1", "12", "-----", "/", "2"};
  const std::string alphabet = "0126/-x";
  uint32_t seed = 7;
  for (int round = 0; round < 400; ++round) {
    std::string text(static_cast<size_t>(round % 97), ' ');
    for (char& c : text) {
      seed = seed * 1664525u + 1013904223u;
      c = alphabet[(seed >> 16) % alphabet.size()];
    }
    if (round % 5 == 0) text += "12/20/26";
    for (const std::string_view part : parts) {
      EXPECT_EQ(FindBytes(text, part), std::string_view(text).find(part)) << text << " " << part;
    }
  }
}

}  // namespace
}  // namespace nv
