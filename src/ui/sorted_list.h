// The main window's sorted list: lines kept in ascending order of their whole text without
// regard to case (upper-cased in the ANSI code page, then the bytes themselves, so that the order
// never depends on insertion). Each item keeps the line's bytes, so that what the list shows can
// be read back exactly.
#pragma once

#include <string>
#include <string_view>

class QListWidget;
class QListWidgetItem;

namespace nv {

void AddSorted(QListWidget& list, std::string_view line);
// The bytes of a line that AddSorted added.
std::string LineBytes(const QListWidgetItem& item);

}  // namespace nv
