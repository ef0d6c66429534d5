// A program on a fixed day (3/20/97) in a temporary directory that is both the program's
// directory and the log directory, with its main window built but not shown.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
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

// A key pressed and let go on `control`, as its window would pass it on; `text` is what it
// types. Without Qt's test library, which the Windows build may lack.
inline void Press(QWidget& control, Qt::Key key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(&control, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(&control, &release);
}

// A window's control by its object name; a test fails on a name the window does not have.
template <class Control>
Control* Child(const QObject& window, const char* name) {
  auto* control = window.findChild<Control*>(QLatin1String(name));
  EXPECT_NE(control, nullptr) << name;
  return control;
}

struct WindowTest : ::testing::Test {
  TempDir dir;
  ScriptedMessages messages;
  nv::Program program;
  std::unique_ptr<nv::MainWindow> form;
  std::vector<int> ended;  // the exit statuses the program was ended with

  void SetUp() override {
    PrepareProgram(program, dir.path, {1997, 3, 20}, &messages);
    form = std::make_unique<nv::MainWindow>(program);
    form->SetEndProgram([this](int status) { ended.push_back(status); });
  }
  void TearDown() override {
    form.reset();
    QApplication::processEvents();
  }

  // The main window's controls.
  QListWidget* CallerList() const { return Child<QListWidget>(*form, "callerList"); }
  QPushButton* Button(const char* name) const { return Child<QPushButton>(*form, name); }
  QAction* Action(const char* name) const { return Child<QAction>(*form, name); }
  QLabel* Panel(const char* name) const { return Child<QLabel>(*form, name); }

  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    QListWidget* list = CallerList();
    for (int i = 0; i < list->count(); ++i) lines.push_back(nv::LineBytes(*list->item(i)));
    return lines;
  }
};

}  // namespace nvtest
