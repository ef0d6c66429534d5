#include "widgets/sorted_list.h"

#include <QListWidget>
#include <QSignalBlocker>
#include <QStringList>
#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <string_view>

#include "core/text.h"
#include "widgets/ansi_text.h"

namespace nv {

namespace {

// A line's sort key, made once: upper-casing both lines at every comparison was most of the
// cost of filling a list of thousands. The keys share one buffer, and the sort moves them and
// the rows' places only; the rows themselves stay where they are.
struct Keyed {
  std::string_view key;
  size_t row;
};

constexpr int kNameRole = Qt::UserRole;

}  // namespace

void AddSorted(QListWidget& list, std::vector<ListRow> rows) {
  // The lines already there go first, so that the stable sort puts a new line after its equal.
  std::vector<ListRow> there;
  there.reserve(static_cast<size_t>(list.count()));
  for (int i = 0; i < list.count(); ++i) {
    there.emplace_back(LineBytes(*list.item(i)), RowName(*list.item(i)));
  }
  rows.insert(rows.begin(), std::make_move_iterator(there.begin()),
              std::make_move_iterator(there.end()));
  // UpperChar as a table looked up in place: a call for every letter of every key cost as much
  // as the sort.
  static const std::array<char, 256> upper = [] {
    std::array<char, 256> table{};
    for (size_t b = 0; b < table.size(); ++b) table[b] = UpperChar(static_cast<char>(b));
    return table;
  }();
  size_t bytes = 0;
  for (const ListRow& row : rows) bytes += row.line.size();
  std::string keys;
  keys.reserve(bytes);  // never grown below, so the views into it stay good
  std::vector<Keyed> keyed;
  keyed.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const size_t start = keys.size();
    for (const char c : rows[i].line) keys.push_back(upper[static_cast<unsigned char>(c)]);
    keyed.push_back({std::string_view(keys).substr(start), i});
  }
  std::stable_sort(keyed.begin(), keyed.end(), [&rows](const Keyed& a, const Keyed& b) {
    return a.key != b.key ? a.key < b.key : rows[a.row].line < rows[b.row].line;
  });
  QStringList texts;
  texts.reserve(static_cast<qsizetype>(keyed.size()));
  for (const Keyed& k : keyed) texts.push_back(FromAnsi(rows[k.row].line));
  list.clear();
  list.addItems(texts);
  // A name is no part of what the list shows, so the views need not hear of each one: told one
  // by one, the names of a long list cost more than its lines.
  const QSignalBlocker quiet(list.model());
  for (int i = 0; i < list.count(); ++i) {
    const std::string& name = rows[keyed[static_cast<size_t>(i)].row].name;
    if (!name.empty()) list.item(i)->setData(kNameRole, QByteArray::fromStdString(name));
  }
}

std::string LineBytes(const QListWidgetItem& item) { return ToAnsi(item.text()); }

std::string RowName(const QListWidgetItem& item) {
  return item.data(kNameRole).toByteArray().toStdString();
}

}  // namespace nv
