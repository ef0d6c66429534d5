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
  return font;
}

}  // namespace nv
