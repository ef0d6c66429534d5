// The scan and the session parser on arbitrary log bytes: no crash, no hang, no sanitizer
// report, and tally files that stay whole records. The same bytes read as a log list must
// give fields without trouble too.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/line_reader.h"
#include "core/program.h"
#include "core/scan.h"
#include "core/tally.h"
#include "core/work_files.h"
#include "fuzz_log_dir.h"

namespace {

struct Silent : nv::Messages {
  nv::Answer Show(const std::string&, const std::string&, nv::Icon, nv::Buttons) override {
    return nv::Answer::Ok;
  }
};

void ExpectWholeRecords(const char* name, size_t length) {
  host::File file;
  if (host::Open(host::JoinPath(nvfuzz::LogDir(), name), host::OpenMode::Read, file) !=
      host::IoError::None) {
    return;
  }
  uint64_t size = 0;
  if (host::Size(file, size) == host::IoError::None && size % length != 0) std::abort();
}

void ReadAsLogList() {
  host::File file;
  if (host::Open(host::JoinPath(nvfuzz::LogDir(), nvfuzz::kLogName), host::OpenMode::Read, file) !=
      host::IoError::None) {
    std::abort();
  }
  nv::LineReader list(file);
  std::string field;
  while (list.ReadField(field)) {
    if (field.find('\n') != std::string::npos) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nvfuzz::WriteLog(data, size);
  Silent silent;
  nv::Program program;
  program.settings.log_path = nvfuzz::LogDir();
  program.settings.default_from = "Somewhere";
  program.today_key = nvfuzz::kTodayKey;
  program.messages = &silent;
  nv::ScanActivityLogs(program);
  nv::CloseEveryFile(program);
  ExpectWholeRecords(nv::kCallerFileName, nv::kCallerRecordLength);
  ExpectWholeRecords(nv::kDoorFileName, nv::kDoorRecordLength);
  ReadAsLogList();
  return 0;
}
