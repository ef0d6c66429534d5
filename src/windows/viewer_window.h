// The viewer: log lines in the order they were added, under a one-line header, with
// one button that closes it. It is modeless and owned by the main window, so it stays above it
// while the SysOp goes on using the main window.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>

#include "viewers/viewer.h"

class QCloseEvent;
class QLabel;
class QListView;
class QPushButton;

namespace nv {

class ViewerLines;

// The window itself: a main window, so that a screen reader meets it as a window. Its controls
// keep their object names ("headerPanel", "lineList", "quitButton"), for tests and tools that
// look one up; the list's model is a ViewerLines.
class ViewerFrame : public QMainWindow {
 public:
  // Built, centred, with no lines; `closed` runs once its close event is done with it.
  ViewerFrame(QWidget* owner, std::function<void()> closed);

  void SetHeader(std::string_view text);
  void SetButtonCaption(std::string_view text);
  void AddLine(std::string_view line);
  void EmptyList();
  void ShowLines();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Build();

  std::function<void()> closed_;
  QLabel* headerPanel_ = nullptr;  // the header of the request
  QListView* lineList_ = nullptr;  // not sorted: the lines stand as they were added
  ViewerLines* lines_ = nullptr;   // lineList_'s model
  QPushButton* quitButton_ = nullptr;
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

  // The viewer's window while it exists, otherwise nullptr.
  ViewerFrame* window() const { return frame_.data(); }

 private:
  ViewerFrame& Open();

  QWidget* owner_;
  QPointer<ViewerFrame> frame_;  // a child of its owner, which may go first
};

}  // namespace nv
