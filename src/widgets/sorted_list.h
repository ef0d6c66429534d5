// The main window's sorted list: lines kept in ascending order of their whole text without
// regard to case (upper-cased in the ANSI code page, then the bytes themselves, so that the order
// never depends on insertion). What the list shows converts back to the line's exact bytes.
#pragma once

#include <string>
#include <vector>

class QListWidget;
class QListWidgetItem;

namespace nv {

// Adds `lines` to the list in one step, each in its sorted place; a line equal to one already
// there comes after it, as do equal lines after one another in the order given.
void AddSorted(QListWidget& list, std::vector<std::string> lines);
// The bytes of a line of the list.
std::string LineBytes(const QListWidgetItem& item);

}  // namespace nv
