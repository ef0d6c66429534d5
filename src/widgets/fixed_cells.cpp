#include "widgets/fixed_cells.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QtMath>
#include <cstdlib>
#include <map>
#include <tuple>
#include <vector>

#include "widgets/fixed_font.h"

namespace nv {

namespace {

// A cell is the mean advance of the printable ASCII letters, so a line on the grid is as long
// as the engine lays out text of its kind, and the header above it ends where the list does.
qreal CellWidth(const QFont& font) {
  QString letters;
  for (char16_t c = u' '; c <= u'~'; ++c) letters += QChar(c);
  return QFontMetricsF(font).horizontalAdvance(letters) / letters.size();
}

// The colour in which the style draws the text of a line in the state of `item`. A style may
// choose another than the palette's (the Windows style, with its themes on, shows a selected line
// in the text's own colour on a pale highlight), so it is asked: it draws a large letter, with
// and without the letter, and the pixel that changes most is the letter's own colour.
QColor TextColour(const QStyleOptionViewItem& item, const QStyle* style, const QWidget* widget) {
  constexpr auto kState = QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Selected;
  using Key = std::tuple<const QStyle*, qint64, int>;
  static std::map<Key, QColor> known;
  const Key key{style, item.palette.cacheKey(), int(item.state & kState)};
  if (const auto found = known.find(key); found != known.end()) return found->second;

  QStyleOptionViewItem probe = item;
  probe.state = item.state & kState;
  probe.rect = QRect(0, 0, 64, 64);
  probe.font.setPixelSize(48);
  probe.fontMetrics = QFontMetrics(probe.font);
  probe.backgroundBrush = Qt::NoBrush;
  probe.features &= ~QStyleOptionViewItem::Alternate;
  const auto draw = [&](const QString& text) {
    QImage image(probe.rect.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    probe.text = text;
    QPainter painter(&image);
    style->drawControl(QStyle::CE_ItemViewItem, &probe, &painter, widget);
    return image;
  };
  const QImage with = draw(QStringLiteral("M")), without = draw(QString());
  QColor colour = item.palette.color(QPalette::Text);
  int most = 0;
  for (int y = 0; y < with.height(); ++y) {
    for (int x = 0; x < with.width(); ++x) {
      const QRgb a = with.pixel(x, y), b = without.pixel(x, y);
      const int change = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                         std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
      if (change > most) {
        most = change;
        colour = QColor::fromRgba(a);
      }
    }
  }
  return known[key] = colour;
}

class FixedCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    // No more of the line than its rectangle holds: a line of thousands of characters would
    // otherwise be laid out whole at every paint, only to be clipped at the list's edge.
    const qsizetype fit = qCeil(item.rect.width() / CellWidth(item.font)) + 1;
    if (item.text.size() > fit) item.text.truncate(fit);
    const QWidget* widget = item.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // In the style's own order, each part as the style has it: the background and the selection,
    // then the text at the place the style gives it, then the focus frame over the text.
    QStyleOptionViewItem background = item;
    background.text.clear();
    background.state &= ~QStyle::State_HasFocus;
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
    DrawText(item, painter, style, widget);
    if (item.state & QStyle::State_HasFocus) {
      QStyleOptionViewItem focus = item;
      focus.text.clear();
      focus.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver);
      focus.backgroundBrush = Qt::NoBrush;
      focus.features &= ~QStyleOptionViewItem::Alternate;
      style->drawControl(QStyle::CE_ItemViewItem, &focus, painter, widget);
    }
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget* widget = item.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The height as the style gives it, from one letter: a line of thousands is never shaped.
    QStyleOptionViewItem letter = item;
    letter.text = item.text.left(1);
    QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &letter, QSize(), widget);
    size.setWidth(qCeil(item.text.size() * CellWidth(item.font)) + 2 * Margin(style, widget));
    return size;
  }

 private:
  static void DrawText(const QStyleOptionViewItem& item, QPainter* painter, const QStyle* style,
                       const QWidget* widget) {
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget)
                           .adjusted(Margin(style, widget), 0, 0, 0);
    const QFontMetricsF metrics(item.font);
    const qreal cell = CellWidth(item.font);
    // The line's place as the style gives it to a laid-out line: centred on whole pixels.
    const QRect line = QStyle::alignedRect(item.direction, Qt::AlignLeft | Qt::AlignVCenter,
                                           QSize(area.width(), qCeil(metrics.height())), area);
    const QPointF origin(area.left(), line.top() + metrics.ascent());
    // One run of the face's glyphs, each at its cell; a character that the face lacks is drawn
    // at its cell by the font's fallback, as a laid-out line would draw it.
    const QRawFont raw = QRawFont::fromFont(item.font);
    QList<quint32> glyphs;
    QList<QPointF> places;
    std::vector<qsizetype> others;
    for (qsizetype i = 0; i < item.text.size(); ++i) {
      if (item.text[i] == u' ') continue;
      if (!raw.supportsCharacter(item.text[i])) {
        others.push_back(i);
        continue;
      }
      glyphs += raw.glyphIndexesForString(QString(item.text[i]));
      places.append(QPointF(i * cell, 0));
    }
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(places);
    painter->save();
    painter->setClipRect(item.rect);
    painter->setPen(TextColour(item, style, widget));
    painter->drawGlyphRun(origin, run);
    painter->setFont(item.font);
    for (const qsizetype i : others) {
      painter->drawText(origin + QPointF(i * cell, 0), QString(item.text[i]));
    }
    painter->restore();
  }

  // The room that the style leaves before a line's text, as it draws one itself.
  static int Margin(const QStyle* style, const QWidget* widget) {
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  }
};

}  // namespace

void UseFixedCells(QAbstractItemView& view) {
  view.setFont(FixedFont());
  view.setItemDelegate(new FixedCellDelegate(&view));
}

}  // namespace nv
