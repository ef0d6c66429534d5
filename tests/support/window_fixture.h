// A program on a fixed day (3/20/97) in a temporary directory that is both the program's
// directory and the log directory, with its main window built but not shown.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "widgets/sorted_list.h"
#include "windows/main_window.h"

namespace nvtest {

// Runs the event loop until `done` holds or `ms` milliseconds have passed; whether it holds.
inline bool WaitFor(const std::function<bool()>& done, int ms = 2000) {
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

struct WindowTest : ::testing::Test {
  TempDir dir;
  ScriptedMessages messages;
  nv::Program program;
  std::unique_ptr<nv::MainWindow> form;
  std::vector<int> ended;  // the exit statuses the program was ended with

  void SetUp() override {
    PrepareProgram(program, dir.path, {1997, 3, 20}, &messages);
    form = nv::BuildMainWindow(program);
    form->end_program = [this](int status) { ended.push_back(status); };
  }
  void TearDown() override {
    form.reset();
    QApplication::processEvents();
  }

  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < form->callerList->count(); ++i)
      lines.push_back(nv::LineBytes(*form->callerList->item(i)));
    return lines;
  }
};

}  // namespace nvtest
