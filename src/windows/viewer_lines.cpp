#include "windows/viewer_lines.h"

#include <array>

#include "widgets/ansi_text.h"

namespace nv {

namespace {

// What a DOS screen shows for bytes 00-1F; 00 itself is blank there, so it gets the sign for NUL.
constexpr std::array<char16_t, 32> kControlGlyphs = {
    0x2400, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00-07
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08-0F
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10-17
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18-1F
};
constexpr char16_t kDeleteGlyph = 0x2302;  // 7F
constexpr char16_t kUndefinedGlyph = 0xFFFD;

}  // namespace

QString ShownText(std::string_view line) {
  QString text = FromAnsi(line);
  for (QChar& c : text) {
    const char16_t u = c.unicode();
    if (u < 0x20) {
      c = QChar(kControlGlyphs[u]);
    } else if (u == 0x7F) {
      c = QChar(kDeleteGlyph);
    } else if (u >= 0x80 && u <= 0x9F) {  // only the five bytes with no character come out so
      c = QChar(kUndefinedGlyph);
    }
  }
  return text;
}

void ViewerLines::Append(std::string_view line) {
  starts_.push_back(bytes_.size());
  bytes_.append(line);
}

void ViewerLines::Commit() {
  const int all = static_cast<int>(starts_.size());
  if (all == rows_) return;
  beginInsertRows(QModelIndex(), rows_, all - 1);
  rows_ = all;
  endInsertRows();
}

void ViewerLines::Clear() {
  beginResetModel();
  bytes_.clear();
  bytes_.shrink_to_fit();
  starts_.clear();
  starts_.shrink_to_fit();
  rows_ = 0;
  endResetModel();
}

std::string_view ViewerLines::Line(int row) const {
  const size_t at = static_cast<size_t>(row);
  const size_t end = at + 1 < starts_.size() ? starts_[at + 1] : bytes_.size();
  return std::string_view(bytes_).substr(starts_[at], end - starts_[at]);
}

int ViewerLines::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QVariant ViewerLines::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_ || role != Qt::DisplayRole) return {};
  return ShownText(Line(index.row()));
}

}  // namespace nv
