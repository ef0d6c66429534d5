// The viewer's list model: every line's bytes as read, kept in large blocks with where each line
// lies, so that a day of a busy board costs little more than its bytes; a row's text is made only
// when the view asks for it.
#pragma once

#include <QAbstractListModel>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nv {

// A row shows no more of its line than this many bytes, then an ellipsis: more than the widest
// screen holds, while laying out a line of megabytes at every paint would freeze the window.
inline constexpr size_t kShownBytes = 4096;

// A line's bytes as the viewer shows them, and as a screen reader hears them: Windows-1252, with
// every control byte, and every byte that code page leaves undefined, drawn as a visible character
// instead of being lost; a line longer than kShownBytes cut there, with an ellipsis.
QString ShownText(std::string_view line);

class ViewerLines : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  // Lines appended wait, and become rows all at once at the next Commit: telling the view of each
  // line by itself would cost more than the lines. A line equal to the one before it (the server
  // log lists a line once for each test it passes) shares that line's bytes.
  void Append(std::string_view line);
  void Commit();
  void Clear();  // the rows and the lines waiting

  std::string_view Line(int row) const;  // the bytes of a row, whole however long

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  struct Place {
    uint32_t block;
    uint32_t start;  // within its block: below a MiB, as a longer line has a block of its own
    size_t size;
  };

  // Blocks of a MiB, filled in turn; a line longer than that has one of its own.
  std::vector<std::string> blocks_;
  std::vector<Place> places_;  // of every line, rows and waiting ones
  int rows_ = 0;
};

}  // namespace nv
