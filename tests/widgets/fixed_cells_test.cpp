#include "widgets/fixed_cells.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QListWidget>
#include <QProxyStyle>
#include <QStyleOptionViewItem>

#include "widgets/ansi_text.h"
#include "widgets/shipped_font.h"

namespace nv {
namespace {

// The first and last columns of ink in a row of the list.
std::pair<int, int> InkSpan(const QImage& row) {
  int first = -1, last = -1;
  for (int x = 0; x < row.width(); ++x) {
    for (int y = 0; y < row.height(); ++y) {
      if (qGray(row.pixel(x, y)) < 128) {
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
  }
  return {first, last};
}

// The columns stand on their grid whatever widths the face gives its letters: even with a serif
// face, where "i" is a third as wide as "W", the "W" after eight of each ends on the same pixel,
// and the item's text is the line as it was.
TEST(FixedCells, ColumnsLineUpWhateverTheLettersWidths) {
  QListWidget list;
  UseFixedCells(list);
  QFont serif(ShippedFontFamily(QStringLiteral(":/fonts/LiberationSerif-Bold.ttf"),
                                QStringLiteral("serif")),
              12);
  list.setFont(serif);
  const QFontMetrics metrics(serif);
  ASSERT_LT(metrics.horizontalAdvance(QLatin1Char('i')) * 2,
            metrics.horizontalAdvance(QLatin1Char('W')));
  QPalette palette = list.palette();
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, Qt::black);
  list.setPalette(palette);
  const char* lines[] = {"iiiiiiiiW", "WWWWWWWWW", "1.1.1.1.W"};
  for (const char* line : lines) list.addItem(FromAnsi(line));
  list.resize(400, 200);
  list.show();
  QApplication::processEvents();

  std::vector<int> ends;
  for (int i = 0; i < list.count(); ++i) {
    EXPECT_EQ(list.item(i)->text(), FromAnsi(lines[i]));
    const QImage row = list.viewport()->grab(list.visualItemRect(list.item(i))).toImage();
    ends.push_back(InkSpan(row).second);
  }
  EXPECT_GT(ends[0], 0);
  EXPECT_EQ(ends[1], ends[0]);
  EXPECT_EQ(ends[2], ends[0]);
}

// A style that draws a selected line in a colour of its own, not the palette's, as the Windows
// style does with its themes on.
class OwnSelectionStyle : public QProxyStyle {
 public:
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option)) {
      QStyleOptionViewItem own = *item;
      own.palette.setColor(QPalette::HighlightedText, QColor(0, 160, 0));
      QProxyStyle::drawControl(element, &own, painter, widget);
      return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
};

// A selected line in the colour the style draws it in.
TEST(FixedCells, TextInTheStylesOwnColour) {
  OwnSelectionStyle style;
  QListWidget list;
  list.setStyle(&style);
  UseFixedCells(list);
  list.addItem(FromAnsi("MMMM 1234"));
  list.item(0)->setSelected(true);
  list.resize(400, 100);
  list.show();
  QApplication::processEvents();
  const QImage row = list.viewport()->grab(list.visualItemRect(list.item(0))).toImage();
  // Green ink, where the palette's colour would have drawn none.
  int own = 0;
  for (int y = 0; y < row.height(); ++y) {
    for (int x = 0; x < row.width(); ++x) {
      const QRgb pixel = row.pixel(x, y);
      own += qGreen(pixel) > qRed(pixel) + 60 && qGreen(pixel) > qBlue(pixel) + 60;
    }
  }
  EXPECT_GT(own, 20);
  list.setStyle(nullptr);
}

}  // namespace
}  // namespace nv
