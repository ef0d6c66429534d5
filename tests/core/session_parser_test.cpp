#include "core/session_parser.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/work_files.h"
#include "support/temp_dir.h"

namespace nv {
namespace {

const std::string kSep(40, '-');

// A tally file that cannot be opened ends the tally where it happened: the parser keeps the
// failure, and no later line or end of a log counts anything, so what it had counted stays as it
// was when the run reports the failure.
TEST(SessionParser, AFailureOfATallyFileStaysAndEverythingAfterItIsPassedOver) {
  nvtest::TempDir dir;
  std::filesystem::create_directory(dir.File(kDoorFileName));
  Settings settings;
  settings.log_path = dir.path;
  TallyState tally;
  SessionParser parser(settings, "3/20/97", tally);
  for (const std::string& line : {kSep, std::string("10:00 ANN [1] - X on 3/20/97"),
                                  std::string("10:01 Door - LORD                     Running door"),
                                  std::string("10:02 Wrote message"), kSep}) {
    parser.Feed(line, false);
  }
  parser.EndLog();
  ASSERT_TRUE(parser.Failure());
  EXPECT_EQ(parser.Failure()->path, LogDir(dir.path).DoorFile());
  EXPECT_NE(parser.Failure()->error, host::IoError::None);
  EXPECT_TRUE(parser.SessionOpen());  // the separator after the failure closed nothing
  EXPECT_EQ(tally.caller.doors, 0);
  EXPECT_EQ(tally.caller.messages, 0);
  EXPECT_EQ(tally.caller.calls, 0);
  CloseEveryFile(tally);
}

}  // namespace
}  // namespace nv
