/*
 * Loads and formats the settings by line position: SettingFields fixes the order for both
 * directions, so changing it would misread files already saved.
 */
#include "core/settings.h"

#include "core/line_reader.h"
#include "platform/host.h"

namespace nv {

std::array<std::string*, kSettingCount> SettingFields(Settings& s) {
  return {&s.bbs_name,           &s.sysop_name,         &s.default_from, &s.log_path,
          &s.ansi_bulletin_path, &s.html_bulletin_path, &s.trim_days};
}

Settings LoadSettings(const std::string& program_dir, host::IoError* error) {
  Settings settings;
  host::File file;
  host::IoError err =
      host::Open(host::JoinPath(program_dir, kConfigFileName), host::OpenMode::Read, file);
  if (err == host::IoError::None) {
    LineReader reader(file);
    std::string_view line;
    for (std::string* field : SettingFields(settings)) {
      // A short file ends the loop early: with three lines, log_path and the settings after it
      // stay empty.
      if (!reader.ReadLine(line)) break;
      field->assign(line);
    }
    err = reader.error();
    // Lines read before the error are dropped too.
    if (err != host::IoError::None) settings = Settings{};
  }
  if (error) *error = err;
  return settings;
}

std::string FormatSettings(const Settings& settings) {
  // SettingFields takes a mutable Settings, hence the copy.
  Settings copy = settings;
  std::string text;
  for (const std::string* field : SettingFields(copy)) {
    text += *field;
    text += "\r\n";
  }
  return text;
}

}  // namespace nv
