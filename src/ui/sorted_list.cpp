#include "ui/sorted_list.h"

#include <QByteArray>
#include <QListWidget>

#include "core/text.h"
#include "ui/ansi_text.h"

namespace nv {

namespace {

constexpr int kBytesRole = Qt::UserRole;

bool Before(std::string_view a, std::string_view b) {
  const std::string ua = Upper(a), ub = Upper(b);
  return ua != ub ? ua < ub : a < b;
}

}  // namespace

void AddSorted(QListWidget& list, std::string_view line) {
  // The first place whose line sorts after the new one: equal lines keep the order of adding.
  int low = 0, high = list.count();
  while (low < high) {
    const int mid = low + (high - low) / 2;
    if (Before(line, LineBytes(*list.item(mid)))) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  auto* item = new QListWidgetItem(FromAnsi(line));
  item->setData(kBytesRole, QByteArray(line.data(), static_cast<qsizetype>(line.size())));
  list.insertItem(low, item);
}

std::string LineBytes(const QListWidgetItem& item) {
  return item.data(kBytesRole).toByteArray().toStdString();
}

}  // namespace nv
