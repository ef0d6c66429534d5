#include "windows/about_box.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QTextEdit>

#include "support/window_fixture.h"
#include "widgets/ansi_text.h"

namespace nv {
namespace {

void Click(QWidget& widget) {
  const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &press);
}

void Key(QWidget& widget, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(&widget, &press);
}

QLabel* AboutPanel(const AboutBox& a, const char* name) { return nvtest::Child<QLabel>(a, name); }
QTextEdit* AboutText(const AboutBox& a, const char* name) {
  return nvtest::Child<QTextEdit>(a, name);
}

using AboutBoxTest = nvtest::WindowTest;

TEST_F(AboutBoxTest, LaidOutAsDesignedAndCentredOnItsCreation) {
  Action("aboutAction")->trigger();
  ASSERT_TRUE(form->aboutBox());
  AboutBox& a = *form->aboutBox();
  EXPECT_EQ(ToAnsi(a.windowTitle()), "About NVTally And Varnoth Software");
  EXPECT_TRUE(a.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(a.size(), QSize(297, 194));
  const struct {
    QWidget* widget;
    QRect place;
  } places[] = {
      {AboutText(a, "noticeText"), {32, 136, 233, 17}},
      {AboutPanel(a, "namePanel"), {32, 24, 241, 49}},
      {AboutText(a, "contactText"), {24, 72, 249, 49}},
      {AboutPanel(a, "backPanel"), {0, 0, 297, 193}},
  };
  for (const auto& p : places) EXPECT_EQ(p.widget->geometry(), p.place) << p.widget->geometry().x();
  // Front to back: the notice, the name panel, the contact details, the covering panel.
  const QObjectList& stack = a.children();
  EXPECT_LT(stack.indexOf(AboutPanel(a, "backPanel")), stack.indexOf(AboutText(a, "contactText")));
  EXPECT_LT(stack.indexOf(AboutText(a, "contactText")), stack.indexOf(AboutPanel(a, "namePanel")));
  EXPECT_LT(stack.indexOf(AboutPanel(a, "namePanel")), stack.indexOf(AboutText(a, "noticeText")));

  EXPECT_EQ(ToAnsi(AboutPanel(a, "namePanel")->text()), "Varnoth Software");
  EXPECT_EQ(AboutPanel(a, "namePanel")->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
  EXPECT_DOUBLE_EQ(AboutPanel(a, "namePanel")->font().pointSizeF(), 21.75);
  EXPECT_DOUBLE_EQ(AboutText(a, "noticeText")->font().pointSizeF(), 9);
  EXPECT_DOUBLE_EQ(AboutText(a, "contactText")->font().pointSizeF(), 9.75);
  for (const QTextEdit* text : {AboutText(a, "noticeText"), AboutText(a, "contactText")}) {
    EXPECT_FALSE(text->isEnabled());
    EXPECT_FALSE(text->toPlainText().isEmpty());
    EXPECT_FALSE(text->accessibleName().isEmpty());
  }

  const QRect screen = a.screen()->geometry();
  const int top = (screen.height() * 15 - 50) / 2 - 194 * 15 / 2;
  const int left = screen.width() * 15 / 2 - 297 * 15 / 2;
  EXPECT_EQ(a.pos(), screen.topLeft() + QPoint(left / 15, top / 15));
}

// The box is laid out for Times New Roman's metrics: with the serif the program carries, every
// line shows whole whatever fonts the machine has (DejaVu alone would clip the maker's name).
TEST_F(AboutBoxTest, EveryLineShowsWhole) {
  Action("aboutAction")->trigger();
  AboutBox& a = *form->aboutBox();
  EXPECT_EQ(QFontInfo(AboutPanel(a, "namePanel")->font()).family(),
            QStringLiteral("Liberation Serif"));
  const QLabel* name_panel = AboutPanel(a, "namePanel");
  const QRect name = name_panel->contentsRect();
  EXPECT_LE(QFontMetrics(name_panel->font()).horizontalAdvance(name_panel->text()), name.width());
  EXPECT_LE(QFontMetrics(name_panel->font()).height(), name.height());
  for (QTextEdit* text : {AboutText(a, "noticeText"), AboutText(a, "contactText")}) {
    text->document()->setTextWidth(text->viewport()->width());
    EXPECT_LE(text->document()->size().height(), text->viewport()->height() + 1)
        << ToAnsi(text->toPlainText());
    const QFontMetrics metrics(text->font());
    for (const QString& line : text->toPlainText().split(QLatin1Char('\n'))) {
      EXPECT_LE(metrics.horizontalAdvance(line), text->viewport()->width()) << ToAnsi(line);
    }
  }
  a.close();
}

// Each way out: a click on either panel, the keys of a SysOp at the keyboard, a close by the
// window system. Each time the same box comes back where it was left, not centred again.
TEST_F(AboutBoxTest, EveryDismissalEnablesTheMainWindowAndFocusesTheList) {
  form->show();
  const struct {
    const char* way;
    std::function<void(AboutBox&)> dismiss;
  } ways[] = {
      {"the name panel", [](AboutBox& a) { Click(*AboutPanel(a, "namePanel")); }},
      {"the covering panel", [](AboutBox& a) { Click(*AboutPanel(a, "backPanel")); }},
      {"Escape", [](AboutBox& a) { Key(a, Qt::Key_Escape); }},
      {"Space", [](AboutBox& a) { Key(a, Qt::Key_Space); }},
      {"a close", [](AboutBox& a) { a.close(); }},
  };
  const AboutBox* first = nullptr;
  const QPoint moved(40, 30);
  for (const auto& w : ways) {
    Action("aboutAction")->trigger();
    AboutBox& a = *form->aboutBox();
    if (!first) {
      first = &a;
      a.move(moved);
    }
    EXPECT_EQ(&a, first) << w.way;
    EXPECT_EQ(a.pos(), moved) << w.way;
    EXPECT_TRUE(a.isVisible()) << w.way;
    EXPECT_FALSE(form->isEnabled()) << w.way;

    w.dismiss(a);
    EXPECT_FALSE(a.isVisible()) << w.way;
    EXPECT_TRUE(form->isEnabled()) << w.way;
    EXPECT_EQ(form->focusWidget(), CallerList()) << w.way;
    Button("callerStatsButton")->setFocus();  // so the next way has to put the focus back itself
  }
  // A click on a text box belongs to the box: it stays.
  Action("aboutAction")->trigger();
  Click(*AboutText(*form->aboutBox(), "contactText"));
  EXPECT_TRUE(form->aboutBox()->isVisible());
  form->aboutBox()->close();
  form->hide();
}

}  // namespace
}  // namespace nv
