// What the fuzz targets share: a log directory of their own for the life of the process, whose
// log list names one activity log, and a way to make the input that log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace nvfuzz {

inline constexpr char kTodayKey[] = "3/20/97";
inline constexpr char kLogName[] = "ACTIVITY.1";

// The directory, made on first use: NVTALLY.ACT in it names ACTIVITY.1.
const std::string& LogDir();

// Makes `data` the whole of ACTIVITY.1.
void WriteLog(const uint8_t* data, size_t size);

}  // namespace nvfuzz
