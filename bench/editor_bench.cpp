// The activity log editor on a large log, in two programs built from this file:
//   nvtally_editor_bench FILE [--key] [--save]
//     Edit Activity Logs with FILE chosen: the seconds from the choice to the text shown and
//     ready for typing; with --key the milliseconds a key typed at the end takes to be painted;
//     with --save the seconds of File > Save (answered Yes), whose rewrite keeps FILE's identity.
//   nvtally_editor_minimal FILE [--nowrap]
//     The least a Qt program does for the same: the file read whole into a plain-text editor,
//     shown and painted. The yardstick the editor's load is compared with; --nowrap turns line
//     wrapping off as the editor has it, which saves Qt much of its layout.
// Each prints key=value figures and ends at once, without tearing the windows down.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef NVTALLY_EDITOR_BENCH
#include <QAction>

#include "core/messages.h"
#include "core/program.h"
#include "widgets/ansi_text.h"
#include "windows/editor_window.h"
#include "windows/main_window.h"
#endif

namespace {

struct Options {
  bool key = false, save = false, nowrap = false;
};

// Lets the box lay out and paint what it now holds.
void Painted(QPlainTextEdit& box) {
  QApplication::processEvents();
  box.viewport()->repaint();
}

#ifdef NVTALLY_EDITOR_BENCH
struct Yes : nv::Messages {
  nv::Answer Show(const std::string&, const std::string&, nv::Icon, nv::Buttons buttons) override {
    return buttons == nv::Buttons::Ok ? nv::Answer::Ok : nv::Answer::Yes;
  }
};

void Type(QPlainTextEdit& box, Qt::Key key, const char* text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, nv::FromAnsi(text));
  QApplication::sendEvent(&box, &press);
}

int Run(const std::string& file, const Options& options) {
  Yes yes;
  nv::Program program;
  program.messages = &yes;
  program.settings.log_path = file.substr(0, file.find_last_of('/'));
  nv::MainWindow window(program);
  window.show();
  QElapsedTimer timer;
  window.SetLogFileChooser([&](QWidget&) {
    timer.start();  // the choice is made
    return nv::FromAnsi(file);
  });
  window.findChild<QAction*>(QStringLiteral("editLogsAction"))->trigger();
  if (!window.editor() || !window.editor()->state().loaded) return 1;
  nv::Editor& e = *window.editor();
  QPlainTextEdit& box = *e.findChild<QPlainTextEdit*>(QStringLiteral("textEdit"));
  Painted(box);
  std::printf("load_seconds=%.3f\n", static_cast<double>(timer.nsecsElapsed()) / 1e9);

  if (options.key) {
    box.moveCursor(QTextCursor::End);
    Painted(box);
    timer.start();
    Type(box, Qt::Key_X, "x");
    Painted(box);
    std::printf("key_ms=%.1f\n", static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  if (options.save) {
    // Typed and taken back: the text is the file's, and the editor offers to save it.
    Type(box, Qt::Key_X, "x");
    Type(box, Qt::Key_Backspace, "\b");
    timer.start();
    e.findChild<QAction*>(QStringLiteral("saveAction"))->trigger();
    std::printf("save_seconds=%.3f\n", static_cast<double>(timer.nsecsElapsed()) / 1e9);
  }
  return 0;
}
#else
int Run(const std::string& file, const Options& options) {
  QElapsedTimer timer;
  timer.start();
  QFile in(QFile::decodeName(QByteArray::fromStdString(file)));
  if (!in.open(QIODevice::ReadOnly)) return 1;
  QPlainTextEdit box;
  if (options.nowrap) box.setLineWrapMode(QPlainTextEdit::NoWrap);
  box.setPlainText(QString::fromLatin1(in.readAll()));
  box.show();
  Painted(box);
  std::printf("load_seconds=%.3f\n", static_cast<double>(timer.nsecsElapsed()) / 1e9);
  return 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE [--key] [--save] [--nowrap]\n", argv[0]);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Options options;
  for (int i = 2; i < argc; ++i) {
    const std::string option = argv[i];
    options.key |= option == "--key";
    options.save |= option == "--save";
    options.nowrap |= option == "--nowrap";
  }
  const int status = Run(argv[1], options);
  std::fflush(stdout);
  std::_Exit(status);
}
