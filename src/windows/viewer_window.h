// The viewer: log lines in the order they were added, under a one-line header, with
// one button that closes it. It is modeless and owned by the main window, so it stays above it
// while the SysOp goes on using the main window.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

#include "viewers/viewer.h"

class QCloseEvent;
class QLabel;
class QListView;
class QPushButton;

namespace nv {

class ViewerLines;

// The window itself, a class only for its close event; a main window, so that a screen reader
// meets it as a window.
class ViewerFrame : public QMainWindow {
 public:
  using QMainWindow::QMainWindow;
  std::function<void()> on_close;

 protected:
  void closeEvent(QCloseEvent* event) override;
};

struct ViewerWidgets {
  QPointer<ViewerFrame> window;   // a child of its owner, which may go first
  QLabel* headerPanel = nullptr;  // the header of the request
  QListView* lineList = nullptr;  // not sorted: the lines stand as they were added
  ViewerLines* lines = nullptr;   // lineList's model
  QPushButton* quitButton = nullptr;
};

// The viewer as the requests use it: the window is created by the first operation that needs
// it, and its Quit button and close control discard it, so that the next request starts afresh.
class ViewerWindow : public Viewer {
 public:
  explicit ViewerWindow(QWidget* owner) : owner_(owner) {}
  ~ViewerWindow() override;
  ViewerWindow(const ViewerWindow&) = delete;
  ViewerWindow& operator=(const ViewerWindow&) = delete;

  void SetCaption(std::string_view text) override;
  void SetHeader(std::string_view text) override;
  void SetButtonCaption(std::string_view text) override;
  void AddLine(std::string_view line) override;
  void EmptyList() override;
  void Show() override;

  // The viewer while it exists, otherwise nullptr.
  ViewerWidgets* widgets() const { return widgets_.get(); }

 private:
  ViewerWidgets& Open();
  void Discard();

  QWidget* owner_;
  std::unique_ptr<ViewerWidgets> widgets_;
};

}  // namespace nv
