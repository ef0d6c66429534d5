// The fast scan against the plain reference scan of the tests, on arbitrary log bytes: the
// tally files must agree to the byte. A difference aborts, with both files left in the
// directory printed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/program.h"
#include "core/scan.h"
#include "core/scan_reference.h"
#include "core/tally.h"
#include "core/work_files.h"
#include "fuzz_log_dir.h"

namespace {

constexpr char kDefaultFrom[] = "Somewhere";

struct Silent : nv::Messages {
  nv::Answer Show(const std::string&, const std::string&, nv::Icon, nv::Buttons) override {
    return nv::Answer::Ok;
  }
};

// The file's bytes, or "missing" (no tally file holds that text: it is not whole records).
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "missing";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::string& ReferenceDir() {
  static const std::string dir = [] {
    const std::string path = nvfuzz::LogDir() + "/reference";
    std::filesystem::create_directories(path);
    return path;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nvfuzz::WriteLog(data, size);
  nvref::ReferenceScan({nvfuzz::LogDir(), ReferenceDir(), nvfuzz::kTodayKey, kDefaultFrom});
  Silent silent;
  nv::Program program;
  program.settings.log_path = nvfuzz::LogDir();
  program.settings.default_from = kDefaultFrom;
  program.today_key = nvfuzz::kTodayKey;
  program.messages = &silent;
  nv::ScanActivityLogs(program);
  nv::CloseEveryFile(program);
  for (const char* name : {nv::kCallerFileName, nv::kDoorFileName}) {
    const std::string fast = nvfuzz::LogDir() + "/" + name;
    const std::string plain = ReferenceDir() + "/" + name;
    if (Contents(fast) != Contents(plain)) {
      std::fprintf(stderr, "tally files differ: %s and %s\n", fast.c_str(), plain.c_str());
      std::abort();
    }
  }
  return 0;
}
