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
  std::string line;
};

bool Before(const Keyed& a, const Keyed& b) {
  return a.key != b.key ? a.key < b.key : a.line < b.line;
}

}  // namespace

void AddSorted(QListWidget& list, std::vector<std::string> lines) {
  std::vector<Keyed> keyed;
  keyed.reserve(static_cast<size_t>(list.count()) + lines.size());
  // The lines already there go first, so that the stable sort puts a new line after its equal.
  for (int i = 0; i < list.count(); ++i) {
    std::string line = LineBytes(*list.item(i));
    keyed.push_back({Upper(line), std::move(line)});
  }
  for (std::string& line : lines) keyed.push_back({Upper(line), std::move(line)});
  std::stable_sort(keyed.begin(), keyed.end(), Before);
  QStringList texts;
  texts.reserve(static_cast<qsizetype>(keyed.size()));
  for (const Keyed& k : keyed) texts.push_back(FromAnsi(k.line));
  list.clear();
  list.addItems(texts);
}

std::string LineBytes(const QListWidgetItem& item) { return ToAnsi(item.text()); }

}  // namespace nv
