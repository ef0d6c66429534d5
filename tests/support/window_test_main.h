// The main of a program built on the window tests' fixture: one QApplication for the whole run,
// the offscreen platform unless another is asked for, and a private runtime directory where the
// environment names none (CI, a root shell), since Qt keeps sockets and caches there and warns on
// every start without one.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

namespace nvtest {

inline int RunWindowTests(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir runtime;  // mode 0700, removed at the end of the run
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid()) {
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
  }
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

}  // namespace nvtest
