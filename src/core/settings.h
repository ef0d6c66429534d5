// NVTALLY.INI, the configuration, beside the program: seven lines, each value exactly as typed
// into the setup dialog, CR LF after each. No keys, no comments, no quoting.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "platform/host.h"

namespace nv {

struct Settings {
  std::string bbs_name;            // BbsName
  std::string sysop_name;          // SysopName
  std::string default_from;        // DefaultFrom
  std::string log_path;            // LogPath
  std::string ansi_bulletin_path;  // AnsiBulletinPath
  std::string html_bulletin_path;  // HtmlBulletinPath
  std::string trim_days;           // TrimDays
};

inline constexpr char kConfigFileName[] = "NVTALLY.INI";

// The file's lines, one a setting.
inline constexpr size_t kSettingCount = 7;

// The seven values in the order of the file's lines.
std::array<std::string*, kSettingCount> SettingFields(Settings& settings);

// Reads the seven lines, as stored; missing lines leave their settings empty, lines after the
// seventh are ignored. An unreadable file leaves every setting empty, and says why in `error`.
Settings LoadSettings(const std::string& program_dir, host::IoError* error = nullptr);

// The file's content for the seven values, in order.
std::string FormatSettings(const Settings& settings);

}  // namespace nv
