#include "widgets/fixed_font.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include "support/window_fixture.h"
#include "widgets/ansi_text.h"
#include "widgets/sorted_list.h"

namespace nv {
namespace {

// The face shipped with the program answers, never a face of this machine, and every character
// of the code page is drawn from it, each as wide as the others: the columns line up. (The face
// does not declare itself fixed-pitch to every system, so the widths are what is asked.)
TEST(FixedFont, IsTheShippedFaceForTheWholeCodePage) {
  const QFont font = FixedFont();
  const QFontInfo info(font);
  EXPECT_EQ(info.family(), QStringLiteral("mononoki"));
  EXPECT_EQ(info.pointSize(), kFixedFontPoints);
  const QRawFont raw = QRawFont::fromFont(font);
  EXPECT_EQ(raw.familyName(), QStringLiteral("mononoki"));
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(QLatin1Char('M'));
  for (int byte = 0x20; byte <= 0xFF; ++byte) {
    const QChar c = FromAnsi(std::string(1, static_cast<char>(byte)))[0];
    // 7F and the five undefined bytes are controls; the soft hyphen AD is never drawn.
    if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) continue;
    EXPECT_TRUE(raw.supportsCharacter(c)) << std::hex << byte;
    EXPECT_EQ(metrics.horizontalAdvance(c), width) << std::hex << byte;
  }
}

// Each character keeps a sign of its own: a face with ligatures would join these into one.
TEST(FixedFont, ShowsEveryCharacterAsItself) {
  const QFont font = FixedFont();
  const QRawFont raw = QRawFont::fromFont(font);
  for (const char* text : {"----------------------------------------", "->", "!=", "<=", "...",
                           "::", "||", "/*", "=>"}) {
    QTextLayout layout(FromAnsi(text), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<quint32> shown;
    for (const QGlyphRun& run : layout.glyphRuns()) shown += run.glyphIndexes();
    EXPECT_EQ(shown, raw.glyphIndexesForString(FromAnsi(text))) << text;
  }
}

// Pixels of black text on `background`: those at least half covered.
int Ink(const QImage& image, const QColor& background) {
  int ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) * 2 < qGray(background.rgb())) ++ink;
  return ink;
}

// The same text drawn with room all round.
int FreeInk(const QString& text, const QFont& font, const QColor& background) {
  const QFontMetrics metrics(font);
  QImage image(metrics.horizontalAdvance(text) + 20, metrics.height() * 3, QImage::Format_RGB32);
  image.fill(background);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(10, metrics.height() + metrics.ascent(), text);
  painter.end();
  return Ink(image, background);
}

using FixedFontWindow = nvtest::WindowTest;

// The accented capitals of the code page, whole in a list line and in a panel at 9 points.
TEST_F(FixedFontWindow, AccentedCapitalsShowWholeInTheListAndThePanels) {
  std::string capitals = "\x8A\x8E\x9F";
  for (int byte = 0xC0; byte <= 0xDE; ++byte)
    if (byte != 0xD7) capitals += static_cast<char>(byte);
  const QString text = FromAnsi(capitals);
  form->show();
  AddSorted(*CallerList(), {capitals});
  Panel("headerPanel")->setText(text);
  QApplication::processEvents();

  QWidget* list = CallerList()->viewport();
  const QImage row = list->grab(CallerList()->visualItemRect(CallerList()->item(0))).toImage();
  const QColor white = CallerList()->palette().color(QPalette::Base);
  // A line cut at the top loses a row of every accent; a system that places glyphs on fractions
  // of a pixel may differ by a pixel or two.
  const int free_in_row = FreeInk(text, CallerList()->font(), white);
  EXPECT_NEAR(Ink(row, white), free_in_row, free_in_row / 100);

  QLabel* panel = Panel("headerPanel");
  const QImage inside = panel->grab(panel->contentsRect()).toImage();
  const QColor grey = panel->palette().color(QPalette::Window);
  const int free_in_panel = FreeInk(text, panel->font(), grey);
  EXPECT_NEAR(Ink(inside, grey), free_in_panel, free_in_panel / 100);
  form->hide();
}

}  // namespace
}  // namespace nv
