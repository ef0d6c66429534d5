#include "windows/about_box.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QTextEdit>

#include "widgets/ansi_text.h"
#include "support/window_fixture.h"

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

using AboutBox = nvtest::WindowTest;

TEST_F(AboutBox, LaidOutAsDesignedAndCentredOnItsCreation) {
  form->About->trigger();
  ASSERT_TRUE(form->about_box);
  const Form2& a = *form->about_box;
  EXPECT_EQ(ToAnsi(a.window->windowTitle()), "About NVTally And Varnoth Software");
  EXPECT_TRUE(a.window->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(a.window->size(), QSize(297, 194));
  const struct {
    QWidget* widget;
    QRect place;
  } places[] = {
      {a.Text1, {32, 136, 233, 17}},
      {a.Panel3D2, {32, 24, 241, 49}},
      {a.Text2, {24, 72, 249, 49}},
      {a.Panel3D1, {0, 0, 297, 193}},
  };
  for (const auto& p : places) EXPECT_EQ(p.widget->geometry(), p.place) << p.widget->geometry().x();
  // Front to back: the notice, the name panel, the contact details, the covering panel.
  const QObjectList& stack = a.window->children();
  EXPECT_LT(stack.indexOf(a.Panel3D1), stack.indexOf(a.Text2));
  EXPECT_LT(stack.indexOf(a.Text2), stack.indexOf(a.Panel3D2));
  EXPECT_LT(stack.indexOf(a.Panel3D2), stack.indexOf(a.Text1));

  EXPECT_EQ(ToAnsi(a.Panel3D2->text()), "Varnoth Software");
  EXPECT_EQ(a.Panel3D2->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
  EXPECT_DOUBLE_EQ(a.Panel3D2->font().pointSizeF(), 21.75);
  EXPECT_DOUBLE_EQ(a.Text1->font().pointSizeF(), 9);
  EXPECT_DOUBLE_EQ(a.Text2->font().pointSizeF(), 9.75);
  for (const QTextEdit* text : {a.Text1, a.Text2}) {
    EXPECT_FALSE(text->isEnabled());
    EXPECT_FALSE(text->toPlainText().isEmpty());
    EXPECT_FALSE(text->accessibleName().isEmpty());
  }

  const QRect screen = a.window->screen()->geometry();
  const int top = (screen.height() * 15 - 50) / 2 - 194 * 15 / 2;
  const int left = screen.width() * 15 / 2 - 297 * 15 / 2;
  EXPECT_EQ(a.window->pos(), screen.topLeft() + QPoint(left / 15, top / 15));
}

// The box is laid out for Times New Roman's metrics: with the serif the program carries, every
// line shows whole whatever fonts the machine has (DejaVu alone would clip the maker's name).
TEST_F(AboutBox, EveryLineShowsWhole) {
  form->About->trigger();
  const Form2& a = *form->about_box;
  EXPECT_EQ(QFontInfo(a.Panel3D2->font()).family(), QStringLiteral("Liberation Serif"));
  const QRect name = a.Panel3D2->contentsRect();
  EXPECT_LE(QFontMetrics(a.Panel3D2->font()).horizontalAdvance(a.Panel3D2->text()), name.width());
  EXPECT_LE(QFontMetrics(a.Panel3D2->font()).height(), name.height());
  for (QTextEdit* text : {a.Text1, a.Text2}) {
    text->document()->setTextWidth(text->viewport()->width());
    EXPECT_LE(text->document()->size().height(), text->viewport()->height() + 1)
        << ToAnsi(text->toPlainText());
    const QFontMetrics metrics(text->font());
    for (const QString& line : text->toPlainText().split(QLatin1Char('\n'))) {
      EXPECT_LE(metrics.horizontalAdvance(line), text->viewport()->width()) << ToAnsi(line);
    }
  }
  a.window->close();
}

// Each way out: a click on either panel, the keys of a SysOp at the keyboard, a close by the
// window system. Each time the same box comes back where it was left, not centred again.
TEST_F(AboutBox, EveryDismissalEnablesTheMainWindowAndFocusesTheList) {
  form->window->show();
  const struct {
    const char* way;
    std::function<void(Form2&)> dismiss;
  } ways[] = {
      {"the name panel", [](Form2& a) { Click(*a.Panel3D2); }},
      {"the covering panel", [](Form2& a) { Click(*a.Panel3D1); }},
      {"Escape", [](Form2& a) { Key(*a.window, Qt::Key_Escape); }},
      {"Space", [](Form2& a) { Key(*a.window, Qt::Key_Space); }},
      {"a close", [](Form2& a) { a.window->close(); }},
  };
  const Form2* first = nullptr;
  const QPoint moved(40, 30);
  for (const auto& w : ways) {
    form->About->trigger();
    Form2& a = *form->about_box;
    if (!first) {
      first = &a;
      a.window->move(moved);
    }
    EXPECT_EQ(&a, first) << w.way;
    EXPECT_EQ(a.window->pos(), moved) << w.way;
    EXPECT_TRUE(a.window->isVisible()) << w.way;
    EXPECT_FALSE(form->window->isEnabled()) << w.way;

    w.dismiss(a);
    EXPECT_FALSE(a.window->isVisible()) << w.way;
    EXPECT_TRUE(form->window->isEnabled()) << w.way;
    EXPECT_EQ(form->window->focusWidget(), form->List1) << w.way;
    form->Command3D1->setFocus();  // so the next way has to put the focus back itself
  }
  // A click on a text box belongs to the box: it stays.
  form->About->trigger();
  Click(*form->about_box->Text2);
  EXPECT_TRUE(form->about_box->window->isVisible());
  form->about_box->window->close();
  form->window->hide();
}

}  // namespace
}  // namespace nv
