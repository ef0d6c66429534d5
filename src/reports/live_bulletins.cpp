/*
 * Takes one look at the board and brings the bulletin files into line with it. The reading feeds a
 * tally in memory, the tally feeds the texts, and the texts go to the files; a log list, tally or
 * text that fails ends the look with its own exit status, before anything is written. What must
 * outlast a look is kept in LiveBulletins, so the next look takes up work this one left undone.
 */
#include "reports/live_bulletins.h"

#include "core/failure_text.h"
#include "core/startup.h"

namespace nv {

namespace {

// The tally's own failures reach the SysOp as lines, told once per change by the caller.
struct GatheredMessages : Messages {
  std::vector<std::string> lines;
  Answer Show(const std::string& text, const std::string&, Icon, Buttons buttons) override {
    lines.push_back(text);
    return DefaultAnswer(buttons);
  }
};

std::string BulletinFailureText(const BulletinFailure& failure) {
  return std::string("cannot ") + (failure.writing ? "write " : "read ") +
         QuotedPath(failure.path) + ": " + ReasonText(failure.error);
}

}  // namespace

LiveLook LookAndWrite(Program& program, LiveBulletins& live) {
  LiveLook look;
  ReadBoard(live.board, program.settings.log_path, program.log_waits);
  look.changed = live.board.changed;
  for (const std::string& unread : UnreadDescriptions(live.board.report)) {
    look.troubles.push_back("cannot read " + unread);
  }
  // Without the log list nothing was read: the bulletins the BBS shows stay as they were.
  if (!live.board.report.list_read) {
    look.status = kExitNoLogList;
    return look;
  }
  // Once cleared, made is set again only after both the tally and the texts succeed, so a failure
  // between them has the next look tally again even if no log changed.
  if (live.board.changed) live.made = false;
  if (!live.made) {
    GatheredMessages gathered;
    Messages* const before = program.messages;
    // Must be put back before gathered goes out of scope, or program.messages would point to a
    // dead object.
    program.messages = &gathered;
    const bool tallied = TallyBoard(live.board, program).written;
    program.messages = before;
    if (!tallied) {
      look.troubles.insert(look.troubles.end(), gathered.lines.begin(), gathered.lines.end());
      look.status = kExitParserFailure;
      return look;
    }
    if (std::optional<BulletinFailure> failure = MakeBulletinTexts(program, live.texts)) {
      look.troubles.push_back(BulletinFailureText(*failure));
      look.status = kExitBulletinFailure;
      return look;
    }
    live.made = true;
  }
  // Compared with live.written after the call, so a bulletin that was replaced is reported even
  // when the other one failed.
  const BulletinTexts before = live.written;
  const std::optional<BulletinFailure> failure =
      WriteBulletinTexts(program.settings, live.texts, &live.written);
  if (live.written.ansi != before.ansi) look.replaced.push_back("ANSI bulletin");
  if (live.written.html != before.html) look.replaced.push_back("HTML bulletin");
  if (failure) {
    look.troubles.push_back(BulletinFailureText(*failure));
    look.status = kExitBulletinFailure;
  } else {
    look.status = live.board.report.Complete() ? kExitOk : kExitSomeLogsUnread;
  }
  return look;
}

}  // namespace nv
