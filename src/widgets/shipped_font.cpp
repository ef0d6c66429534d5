/*
 * Registers a font file with Qt on the first request for its path and answers later requests from
 * a cache.
 */
#include "widgets/shipped_font.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

namespace nv {

QString ShippedFontFamily(const QString& path, const QString& fallback) {
  static QHash<QString, QString> loaded;
  if (const auto found = loaded.constFind(path); found != loaded.constEnd()) return *found;
  const QStringList families =
      QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(path));
  // A failed load caches the fallback too, so it is not tried again.
  return loaded[path] = families.isEmpty() ? fallback : families.front();
}

}  // namespace nv
