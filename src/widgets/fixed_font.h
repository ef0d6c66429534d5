// The fixed-pitch font of every list, panel and text box whose lines are aligned in columns.
// It is shipped with the program (a bold, plain face in the spirit of the old system fixed font,
// whose accented capitals fit inside its line), so every machine draws the same columns, whatever
// fonts it has or lacks.
#pragma once

#include <QFont>

namespace nv {

inline constexpr int kFixedFontPoints = 9;

// Needs the application object; the face is loaded on the first call.
QFont FixedFont();

}  // namespace nv
