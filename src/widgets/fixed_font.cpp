#include "widgets/fixed_font.h"

#include <QFontDatabase>

#include "widgets/shipped_font.h"

namespace nv {

QFont FixedFont() {
  // Without its resources, the system's fixed font at least keeps the columns.
  QFont font(ShippedFontFamily(QStringLiteral(":/fonts/mononoki-Bold.ttf"),
                               QFontDatabase::systemFont(QFontDatabase::FixedFont).family()),
             kFixedFontPoints, QFont::Bold);
  font.setFixedPitch(true);
  // Hinting may round each letter to a width of its own (one system does, for a face without
  // hints of its own): unhinted across, every column stands where it should.
  font.setHintingPreference(QFont::PreferVerticalHinting);
  return font;
}

}  // namespace nv
