// The About box: the maker's name on a red-lettered panel, the notice and the contact
// details, no border. Made once and afterwards only hidden and shown again where it was. Its
// controls keep their object names ("backPanel", "contactText", "namePanel", "noticeText"), for
// tests and tools that look one up.
#pragma once

#include <QDialog>
#include <functional>

namespace nv {

// A dialog, so that a screen reader meets it as one. Every way of closing it dismisses it, and
// Escape, Enter or Space do what a click does, for a SysOp at the keyboard.
class AboutBox : public QDialog {
 public:
  // Built hidden, owned by `owner` and centred on the screen. `dismissed` runs each time it is
  // hidden, whichever way.
  AboutBox(QWidget& owner, std::function<void()> dismissed);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Build();

  std::function<void()> dismissed_;
};

}  // namespace nv
