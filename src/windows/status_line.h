// The main window's status line, below the buttons. It carries two texts: while the window
// follows the logs, when they were last looked at, who is on line and what could not be read;
// and, from the start, the node logs that the log list leaves out. It shows them on one line,
// cut with an ellipsis to the width there is; its tooltip holds the whole of both, so a screen
// reader hears what is shown as the line's name and the whole as its description.
#pragma once

#include <QLabel>
#include <QString>
#include <QTime>

#include "core/follow.h"
#include "core/scan.h"

namespace nv {

class StatusLine : public QLabel {
 public:
  explicit StatusLine(QWidget* parent);

  // A text: its part of the line, and its part of the tooltip (the line's part when empty).
  struct Text {
    QString line;
    QString whole;
    bool empty() const { return line.isEmpty(); }
  };
  void SetFollowing(Text text);
  void SetUnlisted(Text text);
  bool HasUnlisted() const { return !unlisted_.empty(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Show();
  void Elide();

  Text following_;
  Text unlisted_;
  QString line_;  // the whole line, before it is cut to the width
};

// The text of the logs as followed: when they were last looked at (and last changed, when that
// was earlier), who is on line, and how many files could not be read, each named in the whole.
StatusLine::Text FollowingText(const QTime& looked, const QTime& changed, const BoardTally& tally,
                               const ScanReport& scan);

}  // namespace nv
