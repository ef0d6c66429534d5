/*
 * Checks that the program icon holds its seven expected sizes and that a window given it has them
 * all.
 */
#include "widgets/program_icon.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace nv {
namespace {

TEST(ProgramIcon, EverySizeIsBuiltIn) {
  const QList<QSize> sizes = ProgramIcon().availableSizes();
  for (const int size : {16, 24, 32, 48, 64, 128, 256})
    EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;

  QWidget window;
  SetProgramIcon(window);
  EXPECT_EQ(window.windowIcon().availableSizes(), sizes);
  // A listed size alone would not prove that an image can be drawn.
  EXPECT_FALSE(window.windowIcon().pixmap(32).isNull());
}

}  // namespace
}  // namespace nv
