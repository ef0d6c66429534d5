/*
 * Brings a FollowedBoard up to date with the logs, then makes a tally of it. ReadBoard reloads the
 * list, has ReadAppended extend the lines kept for each log, and notes in `changed` and `report`
 * what came of it. TallyBoard, to be called after it, feeds the kept lines to a parser in list
 * order without reading the logs again. The board carries all the state between the two.
 */
#include "core/follow.h"

#include <set>

#include "core/line_reader.h"
#include "core/program.h"
#include "core/today_key.h"
#include "core/work_files.h"

namespace nv {

namespace {

// The names of the list as the scan takes them; false when the list cannot be read.
bool ReadList(FollowedBoard& board) {
  board.listed.clear();
  host::File list_file;
  const std::string list_path = LogDir(board.log_path).LogList();
  if (const host::IoError err = host::Open(list_path, host::OpenMode::Read, list_file);
      err != host::IoError::None) {
    board.report.list_read = false;
    board.report.unread.push_back({{list_path, err, {}}, true});
    return false;
  }
  LineReader list(list_file);
  std::string name;
  while (list.ReadField(name)) {
    if (IsWorkFileName(name)) continue;  // the trimmer's and the editor's copies
    board.listed.push_back({name, LogDir(board.log_path).File(name), false});
  }
  if (list.error() != host::IoError::None)
    board.report.unread.push_back({{list_path, list.error(), {}}, true});
  return true;
}

}  // namespace

void ReadBoard(FollowedBoard& board, const std::string& log_path, const LogWaits& waits) {
  host::Date today = host::Today();
  const std::string key = MakeDateKey(today);
  // An empty key means that nothing was read before, so the first reading begins no new day.
  board.new_day = !board.today_key.empty() && key != board.today_key;
  // The kept lines and offsets hold for one day and one log directory only. The comparison must
  // come before both fields are overwritten below.
  if (key != board.today_key || log_path != board.log_path) board.logs.clear();
  board.log_path = log_path;
  board.report = ScanReport{};
  const std::vector<FollowedBoard::Listed> before = std::move(board.listed);
  board.changed = board.logs.empty() || key != board.today_key;
  board.today = today;
  board.today_key = key;
  if (!ReadList(board)) {
    board.changed = board.changed || !before.empty();
    // With no logs kept, the next reading starts each from its beginning and counts as changed.
    board.logs.clear();
    return;
  }
  std::set<std::string> read;
  for (FollowedBoard::Listed& listed : board.listed) {
    // A path listed twice is read once; a second reading would also report a failure twice.
    if (read.count(listed.path)) {
      listed.readable = board.logs.count(listed.path) > 0;
      continue;
    }
    read.insert(listed.path);
    FollowedLog& log = board.logs[listed.path];
    log.path = listed.path;
    // Copied because ReadAppended changes the log in place. The tail is compared too: an
    // unfinished last line can grow while the offset, the end of the last whole line, stays put.
    const uint64_t offset = log.offset;
    const std::string tail = log.tail;
    const LogReading reading = ReadAppended(log, log_path, key, waits);
    listed.readable = reading.opening.Readable() && reading.read_error == host::IoError::None;
    board.changed =
        board.changed || reading.started_afresh || log.offset != offset || log.tail != tail;
    if (listed.readable) continue;
    const host::IoError error =
        reading.opening.error != host::IoError::None ? reading.opening.error : reading.read_error;
    board.report.unread.push_back({{listed.path, error, reading.opening.hold}, false});
    // Gone or unreadable: read from its start when it is back. Held back by a rewrite: what was
    // read stays, and the rewrite's change is found by the mark.
    if (reading.opening.hold.state == JournalState::None) board.logs.erase(listed.path);
  }
  // Compares names, paths, order and readability, so a log that comes back or drops out counts as
  // a change.
  board.changed = board.changed || board.listed != before;
  for (auto it = board.logs.begin(); it != board.logs.end();) {
    // erase returns the next iterator, which keeps the walk valid.
    it = read.count(it->first) ? std::next(it) : board.logs.erase(it);
  }
}

BoardTally TallyBoard(const FollowedBoard& board, Program& program) {
  // The day comes from the reading, not the clock, so a tally made just after midnight still
  // matches its lines.
  program.today = board.today;
  program.today_key = board.today_key;
  program.scan = board.report;
  BoardTally tally;
  tally.written = TallyAfresh(program, [&](SessionParser& parser) -> std::optional<FileFailure> {
    for (const FollowedBoard::Listed& listed : board.listed) {
      if (!listed.readable) continue;
      const auto it = board.logs.find(listed.path);
      if (it == board.logs.end()) continue;
      FeedFollowedLog(it->second, parser);
      if (parser.Failure()) break;
      // OnLineNow asks the log's own chooser, so sessions of the other logs fed to this parser do
      // not affect it.
      if (std::string caller = OnLineNow(it->second); !caller.empty())
        tally.on_line.push_back({listed.name, std::move(caller)});
    }
    return std::nullopt;  // the lines were read before: only the parser can fail here
  });
  return tally;
}

}  // namespace nv
