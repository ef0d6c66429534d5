#include "widgets/owned_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include "support/window_fixture.h"

namespace nv {
namespace {

bool BecomesActive(const QWidget& window) {
  return nvtest::WaitFor([&] { return QApplication::activeWindow() == &window; });
}

// Activated while disabled, as the window system activates a window that is clicked, the owner
// hands the keys on to the window it waits for; enabled, it keeps them.
TEST(OwnedWindow, ComesToTheFrontWhenItsDisabledOwnerIsActivated) {
  QWidget owner;
  owner.show();
  QWidget window(nullptr, Qt::Dialog);
  KeepAboveOwner(window, owner);
  ASSERT_TRUE(window.windowHandle());
  EXPECT_EQ(window.windowHandle()->transientParent(), owner.windowHandle());
  EXPECT_EQ(window.parent(), nullptr);  // owned, not made a child: its holder keeps it
  window.show();
  owner.activateWindow();
  ASSERT_TRUE(BecomesActive(owner));

  owner.setEnabled(false);
  QEvent activated(QEvent::WindowActivate);
  QApplication::sendEvent(&owner, &activated);
  EXPECT_TRUE(BecomesActive(window));
  EXPECT_TRUE(window.isEnabled());

  owner.setEnabled(true);
  owner.activateWindow();
  ASSERT_TRUE(BecomesActive(owner));
  QApplication::sendEvent(&owner, &activated);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &owner);
}

TEST(OwnedWindow, AnOwnerNeverShownOwnsNothing) {
  QWidget owner, window(nullptr, Qt::Dialog);
  KeepAboveOwner(window, owner);
  EXPECT_FALSE(window.windowHandle() && window.windowHandle()->transientParent());
}

}  // namespace
}  // namespace nv
