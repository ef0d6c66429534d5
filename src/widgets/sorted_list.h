// The main window's sorted list: lines kept in ascending order of their whole text without
// regard to case (upper-cased in the ANSI code page, then the bytes themselves, so that the order
// never depends on insertion). What the list shows converts back to the line's exact bytes.
#pragma once

#include <string>
#include <utility>
#include <vector>

class QListWidget;
class QListWidgetItem;

namespace nv {

// A line of the list and the name of what it stands for (a caller, a door game), kept as the
// row's data: a row is found again by its name after the list is filled anew, whatever the
// layout of its text. A line that stands for nothing has no name.
struct ListRow {
  // Not explicit: a bare line is a row that stands for nothing.
  ListRow(std::string line_in, std::string name_in = {})
      : line(std::move(line_in)), name(std::move(name_in)) {}
  std::string line;
  std::string name;
};

// Adds `rows` to the list in one step, each in its sorted place; a line equal to one already
// there comes after it, as do equal lines after one another in the order given.
void AddSorted(QListWidget& list, std::vector<ListRow> rows);
// The bytes of a line of the list.
std::string LineBytes(const QListWidgetItem& item);
// The name its row was added with.
std::string RowName(const QListWidgetItem& item);

}  // namespace nv
