#include "ui/fixed_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace nv {

QFont FixedFont() {
  static const QString family = [] {
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/mononoki-Bold.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    // Only a build without its resources gets here: the system's fixed font keeps the columns.
    return families.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont).family()
                              : families.front();
  }();
  QFont font(family, kFixedFontPoints, QFont::Bold);
  font.setFixedPitch(true);
  // Hinting may round each letter to a width of its own (one system does, for a face without
  // hints of its own): unhinted across, every column stands where it should.
  font.setHintingPreference(QFont::PreferVerticalHinting);
  return font;
}

}  // namespace nv
