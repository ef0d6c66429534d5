// The one place where the program's bytes (Windows-1252) become text for the windows and back.
// Every byte value survives the round trip: the five bytes that Windows-1252 leaves undefined
// (81 8D 8F 90 9D) stand for the control characters of the same number.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace nv {

QString FromAnsi(std::string_view bytes);
// Characters outside Windows-1252 become "?", as the system's own conversion makes them.
std::string ToAnsi(const QString& text);

}  // namespace nv
