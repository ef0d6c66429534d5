#include "windows/viewer_lines.h"

#include <algorithm>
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
constexpr char16_t kEllipsis = 0x2026;

// Large enough that a day's lines take few blocks, small enough that the last one's unused room
// is nothing beside them.
constexpr size_t kBlockBytes = 1 << 20;

}  // namespace

QString ShownText(std::string_view line) {
  const bool cut = line.size() > kShownBytes;
  QString text = FromAnsi(line.substr(0, kShownBytes));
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
  if (cut) text += QChar(kEllipsis);
  return text;
}

void ViewerLines::Append(std::string_view line) {
  if (!places_.empty() && Line(static_cast<int>(places_.size() - 1)) == line) {
    places_.push_back(places_.back());
    return;
  }
  // A block never grows past the room it was made with, so no line kept is ever moved.
  if (blocks_.empty() || blocks_.back().size() + line.size() > kBlockBytes) {
    blocks_.emplace_back().reserve(std::max(kBlockBytes, line.size()));
  }
  std::string& block = blocks_.back();
  places_.push_back({static_cast<uint32_t>(blocks_.size() - 1), static_cast<uint32_t>(block.size()),
                     line.size()});
  block.append(line);
}

void ViewerLines::Commit() {
  const int all = static_cast<int>(places_.size());
  if (all == rows_) return;
  beginInsertRows(QModelIndex(), rows_, all - 1);
  rows_ = all;
  endInsertRows();
}

void ViewerLines::Clear() {
  beginResetModel();
  blocks_.clear();
  blocks_.shrink_to_fit();
  places_.clear();
  places_.shrink_to_fit();
  rows_ = 0;
  endResetModel();
}

std::string_view ViewerLines::Line(int row) const {
  const Place& at = places_[static_cast<size_t>(row)];
  return std::string_view(blocks_[at.block]).substr(at.start, at.size);
}

int ViewerLines::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QVariant ViewerLines::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_ || role != Qt::DisplayRole) return {};
  return ShownText(Line(index.row()));
}

}  // namespace nv
