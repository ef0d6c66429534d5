#include "widgets/qt_messages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "support/window_fixture.h"
#include "widgets/ansi_text.h"

namespace nv {
namespace {

// A short message under a long title: the box is as wide as the title in a bold title bar with
// an icon and three buttons beside it.
TEST(QtMessages, BoxIsWideEnoughForItsWholeTitle) {
  const auto box = MakeMessageBox("No.", kMainTitle, Icon::Exclamation, Buttons::Ok, nullptr);
  EXPECT_EQ(ToAnsi(box->windowTitle()), kMainTitle);
  EXPECT_EQ(box->icon(), QMessageBox::Warning);
  EXPECT_FALSE(box->windowIcon().isNull());  // the program's, in the title bar
  box->show();
  QFont bold = QApplication::font();
  bold.setBold(true);
  EXPECT_GE(box->width(), QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + 4 * 24);
  box->hide();

  const auto question = MakeMessageBox("Quit?", "T", Icon::Question, Buttons::YesNo, nullptr);
  EXPECT_EQ(question->buttons().size(), 2);
  EXPECT_EQ(question->textFormat(), Qt::PlainText);
}

// A box shown by the program belongs to the window in front, so it stays above that window.
TEST(QtMessages, TheWindowInFrontOwnsTheBox) {
  QWidget front;
  front.show();
  front.activateWindow();
  ASSERT_TRUE(nvtest::WaitFor([&] { return QApplication::activeWindow() == &front; }));
  const QWidget* owner = nullptr;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    owner = box->parentWidget();
    box->button(QMessageBox::Ok)->click();
  });
  QtMessages messages;
  EXPECT_EQ(messages.Show("Done.", "T", Icon::Information, Buttons::Ok), Answer::Ok);
  EXPECT_EQ(owner, &front);
}

}  // namespace
}  // namespace nv
