// The file-open dialog of the log editor: the activity logs first, all files second, in the
// current directory, a name that does not exist accepted.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QFileDialog;
class QWidget;

namespace nv {

// The two entries, each a description and a pattern after a vertical bar.
inline constexpr char kLogFilter[] = "Activity Logs(Activity.*)|Activity.*| All Files (*.*)|*.*|";

// The filter as Qt's file dialog takes it: one text an entry, its patterns in parentheses.
QStringList NameFilters(const char* filter);

// Sets up `dialog` as the editor's file-open dialog.
void SetUpOpenDialog(QFileDialog& dialog);

// Shows the dialog, owned by `owner`, and returns the name chosen as a full path; empty when
// nothing was chosen.
QString ShowOpenDialog(QWidget& owner);

// What asks for a log file to edit: ShowOpenDialog, or a test's script.
using LogFileChooser = std::function<QString(QWidget& owner)>;

}  // namespace nv
