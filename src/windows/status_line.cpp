/*
 * Shows two independent texts, the followed logs and the unlisted logs, as one status bar line cut
 * to the width there is. Either setter stores its part and rebuilds both the full line and the
 * tooltip; a resize only cuts the stored line again.
 */
#include "windows/status_line.h"

#include <QFontMetrics>
#include <QStringList>

#include "widgets/ansi_text.h"

namespace nv {

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("statusLine"));
  setTextFormat(Qt::PlainText);
  // However long the line, it takes the width there is and no more: the window keeps its size.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // An explicit minimum overrides the label's own minimum size hint, which grows with the text.
  setMinimumWidth(1);
}

void StatusLine::SetFollowing(Text text) {
  following_ = std::move(text);
  Show();
}

void StatusLine::SetUnlisted(Text text) {
  unlisted_ = std::move(text);
  Show();
}

void StatusLine::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Elide();
}

// Cuts from line_, not from the text on show, so a label that widens again gets back the words it
// had lost.
void StatusLine::Elide() {
  setText(fontMetrics().elidedText(line_, Qt::ElideRight, contentsRect().width()));
}

// An empty part is skipped, so it leaves no stray blanks in the line and no blank row in the
// tooltip. A part without a longer text gives its line to the tooltip instead.
void StatusLine::Show() {
  QStringList line, whole;
  for (const Text* text : {&following_, &unlisted_}) {
    if (text->empty()) continue;
    line << text->line;
    whole << (text->whole.isEmpty() ? text->line : text->whole);
  }
  line_ = line.join(QStringLiteral("   "));
  setToolTip(whole.join(QLatin1Char('\n')));
  Elide();
}

StatusLine::Text FollowingText(const QTime& looked, const QTime& changed, const BoardTally& tally,
                               const ScanReport& scan) {
  const auto time = [](const QTime& at) { return at.toString(QStringLiteral("HH:mm:ss")); };
  QString updated = QStringLiteral("Updated ") + time(looked);
  // Compared as shown, to the second: 14:05:09.100 and 14:05:09.900 count as the same time, so no
  // "last change" repeats the time just given.
  if (time(changed) != time(looked)) {
    updated += QStringLiteral(" (last change ") + time(changed) + QStringLiteral(")");
  }
  QStringList callers, whole;
  for (const OnLine& on : tally.on_line) {
    callers << FromAnsi(on.caller) + QStringLiteral(" (") + FromAnsi(on.log_name) +
                   QStringLiteral(")");
    whole << QStringLiteral("On line: ") + callers.back();
  }
  const QString on_line = callers.isEmpty()
                              ? QStringLiteral("Nobody on line")
                              : QStringLiteral("On line: ") + callers.join(QStringLiteral(", "));
  // A tooltip breaks only where its text does: one caller a line keeps a busy board's on the
  // screen.
  StatusLine::Text text{
      updated + QStringLiteral("   ") + on_line,
      updated + QLatin1Char('\n') + (whole.isEmpty() ? on_line : whole.join(QLatin1Char('\n')))};
  // The line gives only the number of unread files to stay short; the tooltip describes them one
  // to a row.
  if (!scan.Complete()) {
    text.line += QStringLiteral("   Not read: ") + QString::number(scan.unread.size()) +
                 QStringLiteral(" file(s)");
    for (const std::string& unread : UnreadDescriptions(scan)) {
      text.whole += QStringLiteral("\nNot read: ") + FromAnsi(unread);
    }
  }
  return text;
}

}  // namespace nv
