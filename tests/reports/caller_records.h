// Caller records for the report tests, written straight into NVUSERS.DAT.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "core/tally.h"

namespace nvtest {

// A record as the scan stores it; the counts in the order MIN TC TG TM TD TU.
inline nv::CallerRecord Caller(const std::string& name, const std::string& from,
                               const std::string& time, std::initializer_list<int16_t> counts,
                               int16_t client_flag = 0) {
  nv::CallerRecord r;
  r.caller_name = nv::FixedText(name, 24);
  r.calling_from = nv::FixedText(from, 24);
  r.first_time = nv::FixedText(time, 5);
  int16_t* fields[] = {&r.minutes, &r.calls, &r.doors, &r.messages, &r.downloads, &r.uploads};
  size_t i = 0;
  for (const int16_t n : counts) *fields[i++] = n;
  r.client_flag = client_flag;
  return r;
}

inline std::string CallerFile(const std::vector<nv::CallerRecord>& records) {
  std::string bytes;
  for (const nv::CallerRecord& r : records) bytes += nv::EncodeCaller(r);
  return bytes;
}

}  // namespace nvtest
