// The About box: the maker's name on a red-lettered panel, the notice and the contact
// details, no border. Made once and afterwards only hidden and shown again where it was.
#pragma once

#include <QDialog>
#include <QLabel>
#include <functional>
#include <memory>

class QTextEdit;

namespace nv {

// A panel that reports a click; Qt gives a label no click of its own.
class ClickPanel : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> on_click;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

// The box itself, a class for its close and key events: every way of closing it dismisses it,
// and Escape, Enter or Space do what a click does, for a SysOp at the keyboard. A dialog, so that
// a screen reader meets it as one.
class AboutBoxWindow : public QDialog {
 public:
  std::function<void()> on_close;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

struct AboutBox {
  std::unique_ptr<AboutBoxWindow> window;
  ClickPanel* backPanel = nullptr;   // covers the whole box behind the others
  QTextEdit* contactText = nullptr;  // the contact details
  ClickPanel* namePanel = nullptr;   // "Varnoth Software"
  QTextEdit* noticeText = nullptr;   // the copyright notice
};

// Builds the box, hidden, owned by `owner` and centred on the screen. `dismissed` runs each time
// it is hidden, whichever way.
std::unique_ptr<AboutBox> BuildAboutBox(QWidget& owner, std::function<void()> dismissed);

}  // namespace nv
