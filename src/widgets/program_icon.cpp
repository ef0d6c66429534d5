/*
 * Gathers every PNG in the resource directory :/icons into one QIcon, which Qt then picks sizes
 * from as needed.
 */
#include "widgets/program_icon.h"

#include <QDir>
#include <QWidget>

namespace nv {

QIcon ProgramIcon() {
  QIcon icon;
  const QDir sizes(QStringLiteral(":/icons"));
  for (const QString& name : sizes.entryList({QStringLiteral("*.png")}))
    icon.addFile(sizes.filePath(name));
  return icon;
}

void SetProgramIcon(QWidget& window) { window.setWindowIcon(ProgramIcon()); }

}  // namespace nv
