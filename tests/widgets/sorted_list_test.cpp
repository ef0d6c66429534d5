#include "widgets/sorted_list.h"

#include <gtest/gtest.h>

#include <QListWidget>

#include "widgets/ansi_text.h"

namespace nv {
namespace {

std::vector<std::string> Lines(const QListWidget& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.count(); ++i) lines.push_back(LineBytes(*list.item(i)));
  return lines;
}

TEST(SortedList, LinesAddedInAnyOrderStandSorted) {
  const std::vector<std::string> sorted = {
      "09:15 ANN", "14:02 BOB",
      "Abc",  // equal without case: the bytes decide, so the order never depends on adding
      "abc",       "ABD",       "THERE WERE NO CALLERS FOUND FOR 3/20/97", "zed",
      "\xE9ta",  // upper-cased in the code page: ETA with an accent, before ETE with one
      "\xC9te",
  };
  for (const std::vector<size_t>& order : {std::vector<size_t>{0, 1, 2, 3, 4, 5, 6, 7, 8},
                                           {8, 7, 6, 5, 4, 3, 2, 1, 0},
                                           {5, 1, 7, 3, 0, 8, 2, 6, 4}}) {
    // All in one batch, and one at a time into the lines already there.
    QListWidget batch, one_by_one;
    std::vector<ListRow> lines;
    for (const size_t i : order) {
      lines.push_back(sorted[i]);
      AddSorted(one_by_one, {sorted[i]});
    }
    AddSorted(batch, lines);
    EXPECT_EQ(Lines(batch), sorted);
    EXPECT_EQ(Lines(one_by_one), sorted);
  }
}

TEST(SortedList, ShowsTheTextAndKeepsTheBytes) {
  QListWidget list;
  const std::string line = "10:00 CAF\xC9 \x81 owner";
  AddSorted(list, {line, line});
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(LineBytes(*list.item(1)), line);
  EXPECT_EQ(list.item(0)->text(), FromAnsi(line));
}

// A row keeps the name it was added with wherever later lines put it.
TEST(SortedList, ARowKeepsItsNameWhenOthersComeBefore) {
  QListWidget list;
  AddSorted(list, {ListRow("14:02 BOB", "BOB"), ListRow("NO NAME")});
  AddSorted(list, {ListRow("09:15 ANN", "ANN")});
  ASSERT_EQ(list.count(), 3);
  EXPECT_EQ(RowName(*list.item(0)), "ANN");
  EXPECT_EQ(RowName(*list.item(1)), "BOB");
  EXPECT_EQ(RowName(*list.item(2)), "");
}

}  // namespace
}  // namespace nv
