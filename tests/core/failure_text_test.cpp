#include "core/failure_text.h"

#include <gtest/gtest.h>

namespace nv {
namespace {

// A name on standard error shows every byte it has and cannot act on the SysOp's terminal.
TEST(FailureText, NamesAreQuotedWithControlBytesShown) {
  const struct {
    std::string text, quoted;
  } cases[] = {
      {"/bbs/logs/ACTIVITY.1", "\"/bbs/logs/ACTIVITY.1\""},
      {"", "\"\""},
      {"C:\\BBS\\LOGS", "\"C:\\BBS\\LOGS\""},
      {"A\x1B[2JB", "\"A\\x1B[2JB\""},
      {std::string("A\0B", 3), "\"A\\x00B\""},
      {"line\r\nbreak\x7F", "\"line\\x0D\\x0Abreak\\x7F\""},
      {"say \"hi\"", "\"say \\x22hi\\x22\""},
      {"caf\xE9", "\"caf\xE9\""},  // a letter of the code page is a letter
  };
  for (const auto& c : cases) EXPECT_EQ(Quoted(c.text), c.quoted) << c.text;
}

}  // namespace
}  // namespace nv
