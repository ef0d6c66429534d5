#include "maintenance/rewrite_engine.h"

#include <algorithm>
#include <optional>

#include "core/rewrite_mark.h"
#include "core/work_files.h"

namespace nv {

namespace {

using host::IoError;
using Kind = RewriteStep::Kind;

// Where the new content must not be cut short when the file is cut: this many zero bytes are
// written after it first, which no appended line begins with, so the next start can tell a cut
// file from one that was not cut yet and had lines appended.
constexpr uint64_t kMarkLength = 16;
// How much of the new content and of the old bytes each record vouches for: enough that a log
// the journal no longer fits (another file under its name, one finished or changed since) is
// told, little enough that a record costs no more than a look at two small pieces of the log.
constexpr uint64_t kCheckWindow = 64 << 10;

// How far a rewrite has come: what the last step of its journal says.
struct Position {
  uint64_t written = 0;
  uint64_t read = 0;
  uint64_t input_end = 0;
  uint64_t end = 0;
  std::string carry;         // the old bytes from `read` on that the file may no longer hold
  std::string pending_tail;  // bytes others appended, to go after the new content
  bool complete = false;     // the new content is on the disk, up to `written`
};

// What a run going on from `at`, with `carry` in hand, relies on: the end of the new content so
// far, and the first of the old bytes it reads from the log next.
LogCheck WindowsOf(const Position& at, uint64_t carry) {
  LogCheck check;
  check.new_to = at.written;
  check.new_from = at.written - std::min(at.written, kCheckWindow);
  check.old_from = std::min(at.read + carry, at.input_end);
  check.old_to = std::min(at.input_end, check.old_from + kCheckWindow);
  return check;
}

// A step, with the check of the log as it stands; `carry` is the carry a run going on from it
// has in hand.
IoError AppendChecked(host::File& file, Journal& journal, Kind kind, const Position& at,
                      std::string state, std::string bytes, uint64_t carry) {
  RewriteStep step{kind,   at.written,       at.read,          at.input_end,
                   at.end, std::move(state), std::move(bytes), WindowsOf(at, carry)};
  if (auto err = CheckLog(file, step.check); err != IoError::None) return err;
  return AppendStep(journal, step);
}

IoError ReadExactly(host::File& file, uint64_t offset, char* into, size_t size) {
  size_t got = 0;
  if (auto err = host::ReadAt(file, offset, into, size, got); err != IoError::None) return err;
  return got == size ? IoError::None : IoError::PastEnd;
}

IoError AppendOld(host::File& file, uint64_t from, uint64_t to, std::string& bytes) {
  if (to <= from) return IoError::None;
  const size_t had = bytes.size();
  bytes.resize(had + (to - from));
  return ReadExactly(file, from, bytes.data() + had, to - from);
}

struct Run {
  host::File& file;
  Journal& journal;
  const std::string& journal_path;
  RewriteSource& source;
  const RewriteOptions& options;
  Position at;
  bool touched = false;
  // The journal's last record holds for as long as the writes stay below this: a run that goes
  // on from it needs the old bytes from here on.
  uint64_t recorded_safe = at.read + at.carry.size();
  bool dirty = false;  // written since the last flush

  // Records where the rewrite stands, once what it wrote is on the disk.
  IoError Record(const std::string& state, const std::string& carry) {
    if (dirty) {
      if (auto err = host::Flush(file); err != IoError::None) return err;
      dirty = false;
    }
    if (auto err = AppendChecked(file, journal, Kind::Progress, at, state, carry, carry.size());
        err != IoError::None) {
      return err;
    }
    recorded_safe = at.read + carry.size();
    return IoError::None;
  }

  // Others appended after the rewrite's part of the file, with no lock: those bytes are old
  // bytes too, so the last line is judged where the file truly ends now.
  IoError LookForAppended(bool& grew) {
    grew = false;
    if (!at.pending_tail.empty()) return IoError::None;
    if (options.before_last_look) options.before_last_look();
    uint64_t size = 0;
    if (auto err = host::Size(file, size); err != IoError::None) return err;
    if (size <= at.end) return IoError::None;
    at.input_end = at.end = size;
    grew = true;
    return IoError::None;
  }

  // One step's bytes, from its read to its write.
  struct Stride {
    std::string state_before;  // the source's state before the step: what its records hold
    std::string in;            // the old bytes in hand, from `at.read`
    std::string out;           // the new bytes, to go at `at.written`
    uint64_t have_to = 0;      // where the old bytes in `in` end
    uint64_t next_read = 0;    // where the next step takes old bytes from
    bool last = false;         // the new content ends with this step
    uint64_t write_to = 0;     // where this step's writes end
    uint64_t marks = 0;        // zero bytes after the new content, last step only
    std::string next_carry;    // the carry of the next step
  };

  IoError Go() {
    Stride s;
    for (;;) {
      if (auto err = ReadStep(s); err != IoError::None) return err;
      if (auto err = JournalStep(s); err != IoError::None) return err;
      if (auto err = ExtendStep(s); err != IoError::None) return err;
      if (auto err = WriteStep(s); err != IoError::None) return err;
      if (s.last) return Cut(s.write_to, s.marks);
      at.written = s.write_to;
      at.read = s.next_read;
      at.carry = std::move(s.next_carry);
    }
  }

  // Takes the step's old bytes and makes its new ones: new bytes that lead every old one, or
  // old bytes up to a chunk, or, once they are used up and nobody appended meanwhile, the
  // source's last bytes and then what others appended after the rewrite's part.
  IoError ReadStep(Stride& s) {
    s.state_before = source.SaveState();
    s.out.clear();
    s.next_read = at.read;
    s.last = at.complete;
    s.have_to = at.read;
    if (!at.complete && source.Leads()) {
      // New bytes before every old one: no old byte is taken, and the carry stays in hand.
      s.in = at.carry;
      s.have_to = at.read + s.in.size();
      if (auto err = source.Lead(options.chunk, s.out); err != IoError::None) return err;
    } else if (!at.complete) {
      s.in = at.carry;
      const uint64_t from = at.read + at.carry.size();
      // While the reads run ahead of the writes by a fair way, a step stays within that lead
      // and nothing need go into the journal; a small lead is not worth the many flushes.
      const uint64_t lead = from - std::min(from, at.written);
      const uint64_t step =
          lead >= options.chunk / 8 ? std::min<uint64_t>(options.chunk, lead) : options.chunk;
      const uint64_t take = std::min(step, at.input_end - from);
      if (auto err = AppendOld(file, from, from + take, s.in); err != IoError::None) return err;
      s.next_read = s.have_to = at.read + s.in.size();
      if (auto err = source.Feed(s.in, s.out); err != IoError::None) return err;
      if (s.next_read == at.input_end) {
        bool grew = false;
        if (auto err = LookForAppended(grew); err != IoError::None) return err;
        if (grew) {
          if (auto err = Record(s.state_before, at.carry); err != IoError::None) return err;
        }
        s.last = !grew;
      }
      if (s.last) {
        if (auto err = source.Finish(s.out); err != IoError::None) return err;
      }
    }
    if (s.last) s.out += at.pending_tail;
    return IoError::None;
  }

  // Makes sure that a run going on from the journal's last record still finds every old byte
  // it needs once this step has written, and keeps in hand the old bytes that the writes cover
  // and the next step still needs.
  IoError JournalStep(Stride& s) {
    s.write_to = at.written + s.out.size();
    s.marks = s.last && at.end > s.write_to ? std::min(kMarkLength, at.end - s.write_to) : 0;
    // The old bytes that this step's writes reach: a run that goes on from the last record
    // must still find them. Steps go unrecorded while the writes stay below the old bytes
    // that record needs, so a trim that drops a day flushes its log a few times only.
    const uint64_t reach = std::min(s.write_to + s.marks, at.input_end);
    if (reach > recorded_safe) {
      if (auto err = Record(s.state_before, at.carry); err != IoError::None) return err;
    }
    if (reach > recorded_safe) {
      std::string saved = s.in;
      if (auto err = AppendOld(file, s.have_to, reach, saved); err != IoError::None) return err;
      saved.resize(reach - at.read);
      if (auto err = Record(s.state_before, saved); err != IoError::None) return err;
      at.carry = std::move(saved);
    }
    const uint64_t carry_to = std::min(s.write_to, at.input_end);
    s.next_carry.clear();
    if (carry_to > s.next_read) {
      if (s.next_read - at.read < at.carry.size())
        s.next_carry = at.carry.substr(s.next_read - at.read, carry_to - s.next_read);
      // While new bytes lead, the carry may end short of what this step's writes cover; the
      // rest still lies in the file, unwritten until the write below.
      if (auto err = AppendOld(file, s.next_read + s.next_carry.size(), carry_to, s.next_carry);
          err != IoError::None) {
        return err;
      }
    }
    return IoError::None;
  }

  // Grows the file before anything is written past the old end, so the end is known: what
  // lies after it was appended by others.
  IoError ExtendStep(const Stride& s) {
    if (s.write_to <= at.end) return IoError::None;
    Position grown = at;
    grown.end = s.write_to;
    if (auto err = AppendChecked(file, journal, Kind::Extending, grown, "", "", at.carry.size());
        err != IoError::None) {
      return err;
    }
    touched = true;
    if (auto err = host::SetSize(file, s.write_to); err != IoError::None) return err;
    if (auto err = host::Flush(file); err != IoError::None) return err;
    at.end = s.write_to;
    // Told apart by its zero bytes only until the writes below cover them.
    return Record(s.state_before, at.carry);
  }

  IoError WriteStep(const Stride& s) {
    touched = true;
    if (auto err = host::WriteAt(file, at.written, s.out.data(), s.out.size());
        err != IoError::None) {
      return err;
    }
    dirty = true;
    return IoError::None;
  }

  // Marks the end of the new content, records it complete, and cuts the file there.
  IoError Cut(uint64_t length, uint64_t marks) {
    const std::string zeros(marks, '\0');
    if (auto err = host::WriteAt(file, length, zeros.data(), zeros.size()); err != IoError::None) {
      return err;
    }
    if (auto err = host::Flush(file); err != IoError::None) return err;
    at.written = length;
    at.read = at.input_end;
    if (auto err = AppendChecked(file, journal, Kind::Complete, at, "", "", 0);
        err != IoError::None) {
      return err;
    }
    if (length != at.end) {
      if (auto err = host::SetSize(file, length); err != IoError::None) return err;
      if (auto err = host::Flush(file); err != IoError::None) return err;
    }
    // Removed while still locked, so no start takes it for one that was left behind.
    const IoError err = host::Remove(journal_path);
    host::Close(journal.file);
    return err;
  }
};

bool AllZero(host::File& file, uint64_t from, uint64_t length) {
  std::string bytes;
  return AppendOld(file, from, from + length, bytes) == IoError::None &&
         std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == '\0'; });
}

// The position the journal's steps leave, taken step by step as the journal is read, so that
// only the last step's bytes and those appended are ever held.
struct Replay {
  Position at;
  std::string state;
  bool extending = false, cutting = false;
  uint64_t extend_to = 0;
  LogCheck check;  // of the last record: what going on from it relies on

  explicit Replay(const JournalOpening& opening) : check(opening.check) {
    at.written = opening.plan.output_start;
    at.read = opening.plan.input_start;
    at.input_end = at.end = opening.plan.size;
  }

  void Apply(RewriteStep&& step) {
    extending = cutting = false;
    check = step.check;
    switch (step.kind) {
      case Kind::Progress:
        at.written = step.written;
        at.read = step.read;
        at.input_end = step.input_end;
        at.end = step.end;
        at.carry = std::move(step.bytes);
        state = std::move(step.state);
        break;
      case Kind::Extending:
        extending = true;
        extend_to = step.end;
        break;
      case Kind::Tail:
        // Recorded by a start from the position it had made sure of, a cut included.
        at.pending_tail += step.bytes;
        at.written = step.written;
        at.read = step.read;
        at.input_end = step.input_end;
        at.end = step.end;
        break;
      case Kind::Complete:
        at.complete = cutting = true;
        at.written = step.written;
        at.read = at.input_end = step.input_end;
        at.end = step.end;
        at.carry.clear();
        at.pending_tail.clear();
        break;
    }
  }

  enum class Fit { Yes, NotItsFile, Unsound };
  // Makes sure of the end of the rewrite's part of the file where a kill may have come between
  // a record and the change of size it announced. A file shorter than the rewrite left it is
  // another file under the same name (a new file can get a removed one's identity back), and so
  // is one whose bytes are not those the last record vouches for.
  Fit Settle(host::File& file, bool checked) {
    uint64_t size = 0;
    if (host::Size(file, size) != IoError::None) return Fit::Unsound;
    if (extending && extend_to > at.end && size >= extend_to &&
        AllZero(file, at.end, std::min(kMarkLength, extend_to - at.end))) {
      at.end = extend_to;
    }
    if (cutting && at.end > at.written &&
        !(size >= at.end &&
          AllZero(file, at.written, std::min(kMarkLength, at.end - at.written)))) {
      // Cut already: the new content ends the rewrite's part, and no old byte is wanted.
      at.end = at.read = at.input_end = at.written;
    }
    if (size < at.end) return Fit::NotItsFile;
    // What lies past the end was appended by others, and no line they append begins with a
    // zero byte: zeros there are the rewrite's own growth, whose record is lost.
    char first = 1;
    size_t got = 0;
    if (checked &&
        (!LogFits(file, check) ||
         (size > at.end &&
          (host::ReadAt(file, at.end, &first, 1, got) != IoError::None || first == 0)))) {
      return Fit::NotItsFile;
    }
    return at.read <= at.input_end && at.input_end <= at.end &&
                   at.read + at.carry.size() <= at.input_end
               ? Fit::Yes
               : Fit::Unsound;
  }
};

// A journal that is to stay: the file it concerns may be half-written.
IoError Keep(Journal& journal) {
  host::Close(journal.file);
  return IoError::Other;
}

IoError Drop(Journal& journal, const std::string& journal_path) {
  const IoError err = host::Remove(journal_path);
  host::Close(journal.file);
  return err;
}

}  // namespace

RewriteResult Rewrite(host::File& file, const std::string& journal_path, const RewritePlan& plan,
                      const RewriteOptions& options) {
  Position start;
  start.written = plan.output_start;
  start.read = plan.input_start;
  start.input_end = start.end = plan.size;
  LogCheck check = WindowsOf(start, 0);
  if (auto err = CheckLog(file, check); err != IoError::None) return {err, RewriteEnd::Untouched};
  Journal journal;
  // Failing, it leaves nothing behind; a journal already there is not ours to remove.
  if (auto err = CreateJournal(journal_path, plan, check, journal); err != IoError::None) {
    return {err, RewriteEnd::Untouched};
  }
  const std::unique_ptr<RewriteSource> source = MakeSource(plan, journal);
  Run run{file, journal, journal_path, *source, options, std::move(start)};
  run.recorded_safe = plan.input_start;
  IoError err = MarkRewrite(host::JoinPath(DirectoryOf(journal_path), plan.target));
  if (err == IoError::None) err = run.Go();
  if (err == IoError::None) return {};
  // The log is as it was: nothing is left to finish, and a full disk gets its room back.
  if (!run.touched) host::Ignore(host::Remove(journal_path));  // `err` is the one reported
  host::Close(journal.file);
  return {err, run.touched ? RewriteEnd::Unfinished : RewriteEnd::Untouched};
}

IoError FinishRewrite(const std::string& journal_path, const RewriteOptions& options) {
  Journal journal;
  if (OpenLeftJournal(journal_path, journal) != JournalFound::Left) return IoError::None;
  const bool former = IsFormerJournalName(NameOf(journal_path));
  // Which file it concerns, from its opening record alone: the rest is read under that file's
  // lock, as the rewrite went on under it.
  JournalOpening opening;
  switch (ReadOpening(journal.file, opening, former)) {
    case OpeningRead::NoJournal: {
      uint64_t size = 1;
      if (host::Size(journal.file, size) == IoError::None && size == 0) {
        return Drop(journal, journal_path);
      }
      host::Close(journal.file);
      return IoError::FileAlreadyOpen;  // bytes of somebody's: start-up sets them aside
    }
    case OpeningRead::Damaged:
      return Keep(journal);
    case OpeningRead::Read:
      break;
  }
  // This format names a file beside the journal, whose bytes decide whether it still fits;
  // earlier ones named it as the program did, and by its identity.
  const bool checked = opening.format == 3;
  const std::string target = checked
                                 ? host::JoinPath(DirectoryOf(journal_path), opening.plan.target)
                                 : opening.plan.target;
  host::File file;
  std::string identity;
  if (auto err = host::Open(target, host::OpenMode::Update, file); err != IoError::None) {
    // A journal whose file is gone is nobody's; one whose file cannot be opened now waits.
    return err == IoError::FileNotFound || err == IoError::PathNotFound
               ? Drop(journal, journal_path)
               : err;
  }
  if (!checked) {
    if (auto err = host::Identity(file, identity); err != IoError::None) return err;
    if (identity != opening.identity) return Drop(journal, journal_path);
  }
  if (auto err = host::LockWholeWaiting(file, options.lock_wait); err != IoError::None) return err;

  std::optional<Replay> replay;
  const JournalRead read = ReadJournal(journal, former, opening, [&](RewriteStep&& step) {
    if (!replay) replay.emplace(opening);
    replay->Apply(std::move(step));
  });
  if (read != JournalRead::Whole || (!checked && opening.identity != identity)) {
    return Keep(journal);
  }
  if (!replay) replay.emplace(opening);
  const std::unique_ptr<RewriteSource> source = MakeSource(opening.plan, journal);
  switch (replay->Settle(file, checked)) {
    case Replay::Fit::NotItsFile:
      // Only the SysOp can say what a file the journal no longer fits should be.
      return checked ? Keep(journal) : Drop(journal, journal_path);
    case Replay::Fit::Unsound:
      return Keep(journal);
    case Replay::Fit::Yes:
      break;
  }
  if (!replay->state.empty() && !source->RestoreState(replay->state)) return Keep(journal);
  if (auto err = MarkRewrite(target); err != IoError::None) return err;
  if (auto err = ClearTornTail(journal); err != IoError::None) return err;
  Position at = std::move(replay->at);
  uint64_t size = 0;
  if (auto err = host::Size(file, size); err != IoError::None) return err;
  if (size > at.end) {
    // Appended since the run was killed: kept in the journal, as the writes may now cover them.
    std::string tail;
    if (auto err = AppendOld(file, at.end, size, tail); err != IoError::None) return err;
    at.end = size;
    if (auto err = AppendChecked(file, journal, Kind::Tail, at, "", tail, at.carry.size());
        err != IoError::None) {
      return err;
    }
    at.pending_tail += tail;
  }
  Run run{file, journal, journal_path, *source, options, std::move(at)};
  return run.Go();
}

}  // namespace nv
