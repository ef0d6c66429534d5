// The viewer's list model: every line's bytes as read, kept in one block with where each line
// starts, so that a day of a busy board costs little more than its bytes; a row's text is made
// only when the view asks for it.
#pragma once

#include <QAbstractListModel>
#include <string>
#include <string_view>
#include <vector>

namespace nv {

// A line's bytes as the viewer shows them: Windows-1252, with every control byte, and every byte
// that code page leaves undefined, drawn as a visible character instead of being lost.
QString ShownText(std::string_view line);

class ViewerLines : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  // Lines appended wait, and become rows all at once at the next Commit: telling the view of each
  // line by itself would cost more than the lines.
  void Append(std::string_view line);
  void Commit();
  void Clear();  // the rows and the lines waiting

  std::string_view Line(int row) const;  // the bytes of a row

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::string bytes_;
  std::vector<size_t> starts_;  // of every line, rows and waiting ones
  int rows_ = 0;
};

}  // namespace nv
