// What the tally needs of one log's sessions, noted by a parser on a thread of its own and counted
// later, on the day's one thread, in the order of the list of logs. On a busy day the tests on
// each line are nearly all of the scan's work and each log's lines can be tested apart; only the
// tally files need one order. A parser's steps that reach the tally are few: find or add the
// caller (the loaded record changes), play a door, and close a session (the loaded record gets
// what was counted since it was found, and is written back). Nothing the parser decides depends
// on what the tally holds, so noting those steps and counting them afterwards, in their order,
// leaves the tally files as counting them at once does, to the byte, caps and failures included.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/file_failure.h"
#include "core/tally.h"

namespace nv {

// What a session counted into its loaded record since the record was found, as plain integers;
// minutes are added one sign-off at a time, as each may meet the 16-bit cap on its own.
struct SessionCounts {
  bool client = false;
  int messages = 0;
  int downloads = 0;
  int uploads = 0;
  int doors = 0;
};

// The tally's side of the parser's steps, shared by a parser that counts at once and the count of
// a list. A failure of a tally file names the file; the tally then stops.
std::optional<FileFailure> ApplyFind(TallyState& tally, const std::string& log_path,
                                     std::string_view name, std::string_view from,
                                     std::string_view time);
std::optional<FileFailure> ApplyDoor(TallyState& tally, const std::string& log_path,
                                     std::string_view door);
// The counts into the loaded record, one call more, and the record written back.
void ApplyClose(TallyState& tally, const SessionCounts& counts, std::span<const int> minutes);

class SessionList {
 public:
  // `time`: nothing when the parser of this log has not yet taken a time of its own, so the find
  // takes the time that the logs before left (ParsedTime carries from log to log).
  void Find(std::string_view name, std::string_view from, const std::string* time);
  void Door(std::string_view door);
  void Close(const SessionCounts& counts, std::span<const int> minutes);

  // Counts the steps into `tally`, in order, up to a failure of a tally file. `parsed_time`: the
  // time the logs before left; on return, the time this one leaves.
  std::optional<FileFailure> ApplyTo(TallyState& tally, const std::string& log_path,
                                     std::string& parsed_time) const;

 private:
  enum Kind : uint64_t { kFind, kDoor, kClose };
  static constexpr unsigned kKindShift = 62;
  struct Found {
    uint64_t at;  // in texts_: the name, the calling-from text, then the time
    uint32_t name_size;
    uint32_t from_size;
    uint8_t time_size;
    bool carried_time;
  };
  struct Closed {
    SessionCounts counts;
    uint64_t minutes_at;
    uint32_t minutes_size;
  };

  void Add(Kind kind, size_t index);

  // A kind in the top two bits; below them a door's id, or the index of a find or a close in its
  // own list.
  std::vector<uint64_t> steps_;
  std::vector<Found> found_;
  std::vector<Closed> closed_;
  std::vector<int> minutes_;
  std::string texts_;
  // Each door name once: a busy day plays the same few doors in thousands of lines.
  std::vector<std::string> doors_;
  std::unordered_map<std::string, size_t> door_ids_;
};

}  // namespace nv
