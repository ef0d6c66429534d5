#include "widgets/sorted_list.h"

#include <QListWidget>
#include <QStringList>
#include <algorithm>

#include "core/text.h"
#include "widgets/ansi_text.h"

namespace nv {

namespace {

// A line with its sort key, made once: upper-casing both lines at every comparison was most of
// the cost of filling a list of thousands.
struct Keyed {
  std::string key;
  ListRow row;
};

bool Before(const Keyed& a, const Keyed& b) {
  return a.key != b.key ? a.key < b.key : a.row.line < b.row.line;
}

constexpr int kNameRole = Qt::UserRole;

}  // namespace

void AddSorted(QListWidget& list, std::vector<ListRow> rows) {
  std::vector<Keyed> keyed;
  keyed.reserve(static_cast<size_t>(list.count()) + rows.size());
  // The lines already there go first, so that the stable sort puts a new line after its equal.
  for (int i = 0; i < list.count(); ++i) {
    ListRow row(LineBytes(*list.item(i)), RowName(*list.item(i)));
    keyed.push_back({Upper(row.line), std::move(row)});
  }
  for (ListRow& row : rows) keyed.push_back({Upper(row.line), std::move(row)});
  std::stable_sort(keyed.begin(), keyed.end(), Before);
  QStringList texts;
  texts.reserve(static_cast<qsizetype>(keyed.size()));
  for (const Keyed& k : keyed) texts.push_back(FromAnsi(k.row.line));
  list.clear();
  list.addItems(texts);
  for (int i = 0; i < list.count(); ++i) {
    const std::string& name = keyed[static_cast<size_t>(i)].row.name;
    if (!name.empty()) list.item(i)->setData(kNameRole, QByteArray::fromStdString(name));
  }
}

std::string LineBytes(const QListWidgetItem& item) { return ToAnsi(item.text()); }

std::string RowName(const QListWidgetItem& item) {
  return item.data(kNameRole).toByteArray().toStdString();
}

}  // namespace nv
