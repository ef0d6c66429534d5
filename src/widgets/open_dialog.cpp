/*
 * Turns a bar-separated filter into Qt's name filters and runs a modal open dialog with them,
 * returning the chosen path with native separators.
 */
#include "widgets/open_dialog.h"

#include <QDir>
#include <QFileDialog>

#include "widgets/ansi_text.h"

namespace nv {

QStringList NameFilters(const char* filter) {
  const QStringList parts = FromAnsi(filter).split(QLatin1Char('|'));
  QStringList filters;
  // The closing bar of kLogFilter yields a fifth, empty part; the bound stops after the pairs at 0
  // and 2, dropping it.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& description = parts[i];
    const QString& pattern = parts[i + 1];
    const QString in_brackets = QLatin1Char('(') + pattern + QLatin1Char(')');
    // A description that already ends in its bracketed pattern stays as it is, so "(*.*)" is not
    // shown twice.
    filters << (description.endsWith(in_brackets) ? description
                                                  : description + QLatin1Char(' ') + in_brackets);
  }
  return filters;
}

void SetUpOpenDialog(QFileDialog& dialog) {
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  const QStringList filters = NameFilters(kLogFilter);
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(dialog.nameFilters().front());
  dialog.setDirectory(QDir::currentPath());
}

QString ShowOpenDialog(QWidget& owner) {
  QFileDialog dialog(&owner);
  SetUpOpenDialog(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return QDir::toNativeSeparators(dialog.selectedFiles().front());
}

}  // namespace nv
