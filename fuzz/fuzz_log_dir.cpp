#include "fuzz_log_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace nvfuzz {
namespace {

void Put(const std::string& path, const char* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
  if (!out) std::abort();  // a harness that cannot write would fuzz nothing
}

}  // namespace

const std::string& LogDir() {
  // Never destroyed, so the clean-up at exit can still name it.
  static const std::string* const dir = [] {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("nvtally-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    const std::string list = std::string(kLogName) + "\r\n";
    Put((path / "NVTALLY.ACT").string(), list.data(), list.size());
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(LogDir(), ignored);
    });
    return new std::string(path.string());
  }();
  return *dir;
}

void WriteLog(const uint8_t* data, size_t size) {
  Put(LogDir() + "/" + kLogName, reinterpret_cast<const char*>(data), size);
}

}  // namespace nvfuzz
