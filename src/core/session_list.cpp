/*
 * Counts callers, doors and closed sessions into the tally records, either at once through the
 * Apply functions or later from a list of noted steps. Find, Door and Close append a packed step
 * and put its data in flat arrays; ApplyTo walks the steps in order and sends each to the matching
 * Apply function. ApplyClose works on the caller record that the latest ApplyFind loaded, so steps
 * must keep their order.
 */
#include "core/session_list.h"

#include <algorithm>
#include <limits>

#include "core/text.h"
#include "core/work_files.h"

namespace nv {

namespace {

// `times` additions of 1, each of which stops at the 16-bit cap.
void AddOnes(int16_t& count, int times) {
  constexpr int kCap = std::numeric_limits<int16_t>::max();
  // The sum is made in int, so it cannot wrap at 16 bits: 32765 plus 5 gives 32767.
  if (times > 0 && count < kCap) count = static_cast<int16_t>(std::min(count + times, kCap));
}

}  // namespace

std::optional<FileFailure> ApplyFind(TallyState& tally, const std::string& log_path,
                                     std::string_view name, std::string_view from,
                                     std::string_view time) {
  const host::IoError err = FindOrAddCaller(tally, log_path, name, from, time);
  if (err == host::IoError::None) return std::nullopt;
  return FileFailure{LogDir(log_path).CallerFile(), err, {}};
}

// The door record is written back at once, while the caller's counts wait for ApplyClose.
std::optional<FileFailure> ApplyDoor(TallyState& tally, const std::string& log_path,
                                     std::string_view door) {
  const host::IoError err = FindOrAddDoor(tally, log_path, door);
  if (err != host::IoError::None) return FileFailure{LogDir(log_path).DoorFile(), err, {}};
  AddCount(tally.door.times_played, 1);
  WriteDoorBack(tally);
  return std::nullopt;
}

void ApplyClose(TallyState& tally, const SessionCounts& counts, std::span<const int> minutes) {
  CallerRecord& rec = tally.caller;
  // Only ever set here: a session without the client leaves an earlier flag standing.
  if (counts.client) rec.client_flag = 1;
  AddOnes(rec.messages, counts.messages);
  AddOnes(rec.downloads, counts.downloads);
  AddOnes(rec.uploads, counts.uploads);
  AddOnes(rec.doors, counts.doors);
  for (const int m : minutes) AddCount(rec.minutes, m);
  AddCount(rec.calls, 1);
  WriteCallerBack(tally);
}

void SessionList::Add(Kind kind, size_t index) {
  // The index must stay below 2^62, or it would run into the kind bits.
  steps_.push_back(static_cast<uint64_t>(kind) << kKindShift | index);
}

void SessionList::Find(std::string_view name, std::string_view from, const std::string* time) {
  // Noted before the push, so the size is the index the new entry will get.
  Add(kFind, found_.size());
  const std::string_view own = time ? std::string_view(*time) : std::string_view();
  found_.push_back({texts_.size(), static_cast<uint32_t>(name.size()),
                    static_cast<uint32_t>(from.size()), static_cast<uint8_t>(own.size()),
                    time == nullptr});
  texts_.append(name).append(from).append(own);
}

void SessionList::Door(std::string_view door) {
  // A name seen before keeps its first id: doors A, B, A are noted as 0, 1, 0.
  auto [it, added] = door_ids_.try_emplace(std::string(door), doors_.size());
  if (added) doors_.emplace_back(door);
  Add(kDoor, it->second);
}

void SessionList::Close(const SessionCounts& counts, std::span<const int> minutes) {
  Add(kClose, closed_.size());
  // The start offset must be taken before the minutes are appended.
  closed_.push_back({counts, minutes_.size(), static_cast<uint32_t>(minutes.size())});
  minutes_.insert(minutes_.end(), minutes.begin(), minutes.end());
}

std::optional<FileFailure> SessionList::ApplyTo(TallyState& tally, const std::string& log_path,
                                                std::string& parsed_time) const {
  const std::string_view texts = texts_;
  for (const uint64_t step : steps_) {
    const uint64_t index = step & ((uint64_t{1} << kKindShift) - 1);
    switch (static_cast<Kind>(step >> kKindShift)) {
      case kFind: {
        const Found& f = found_[index];
        // With at 10 and sizes 4, 3 and 5, the name starts at 10, the calling-from text at 14 and
        // the time at 17.
        const std::string_view name = texts.substr(f.at, f.name_size);
        const std::string_view from = texts.substr(f.at + f.name_size, f.from_size);
        // A carried find leaves parsed_time as the logs before set it.
        if (!f.carried_time)
          parsed_time.assign(texts.substr(f.at + f.name_size + f.from_size, f.time_size));
        if (auto failure = ApplyFind(tally, log_path, name, from, parsed_time)) return failure;
        break;
      }
      case kDoor:
        if (auto failure = ApplyDoor(tally, log_path, doors_[index])) return failure;
        break;
      case kClose: {
        const Closed& c = closed_[index];
        ApplyClose(tally, c.counts,
                   std::span<const int>(minutes_).subspan(c.minutes_at, c.minutes_size));
        break;
      }
    }
  }
  return std::nullopt;
}

}  // namespace nv
