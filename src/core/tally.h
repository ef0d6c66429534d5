// The day's tally files in LogPath, fixed records without a header, record n at byte
// (n - 1) * length, text fields blank-filled without terminator, numbers 16-bit little-endian.
//
// NVUSERS.DAT, one CallerRecord of 67 bytes per caller:
//   0 CallerName 24 | 24 CallingFrom 24 | 48 FirstTime 5 | 53 Minutes | 55 Calls | 57 Doors |
//   59 Messages | 61 Downloads | 63 Uploads | 65 ClientFlag
// NVGAMES.DAT, one DoorRecord of 26 bytes per door game:
//   0 DoorName 24 | 24 TimesPlayed
//
// The record count is the length divided by the record length, rounded half to even (100 bytes
// of callers are 1 record, 39 bytes of doors 2). A record that lies partly past the end of a
// damaged file reads as zero bytes there. Record numbers are 16-bit, so a file never grows past
// 32767 records: a name that would need one more is not added.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/host.h"

namespace nv {

inline constexpr size_t kCallerRecordLength = 67;
inline constexpr size_t kDoorRecordLength = 26;
inline constexpr int kMaxRecords = 32767;

struct CallerRecord {
  std::string caller_name = std::string(24, ' ');   // CallerName
  std::string calling_from = std::string(24, ' ');  // CallingFrom
  std::string first_time = std::string(5, ' ');     // FirstTime
  int16_t minutes = 0;
  int16_t calls = 0;
  int16_t doors = 0;
  int16_t messages = 0;
  int16_t downloads = 0;
  int16_t uploads = 0;
  int16_t client_flag = 0;
};

struct DoorRecord {
  std::string door_name = std::string(24, ' ');  // DoorName
  int16_t times_played = 0;
};

std::string EncodeCaller(const CallerRecord& record);
// The same into `out`, which keeps its room: a record written back makes no string.
void EncodeCaller(const CallerRecord& record, std::string& out);
CallerRecord DecodeCaller(std::string_view bytes);  // shorter input reads as zero bytes
// The same into a record that keeps its strings' room: a loop over the records makes no string.
void DecodeCaller(std::string_view bytes, CallerRecord& record);
std::string EncodeDoor(const DoorRecord& record);
void EncodeDoor(const DoorRecord& record, std::string& out);
DoorRecord DecodeDoor(std::string_view bytes);
void DecodeDoor(std::string_view bytes, DoorRecord& record);

// `text` cut or blank-filled to `width`.
std::string FixedText(std::string_view text, size_t width);

// The record count of a file of `size` bytes; nothing when it passes the 16-bit range.
std::optional<int> RecordCount(uint64_t size, size_t record_length);

// One tally file, open for random access with its records mirrored in memory, so that finding a
// name costs one look-up instead of a pass over the file. The mirror is exact because while the
// file is open only this program writes it. Changed records wait in the mirror and go to the file
// in one write (WriteCallerFile and WriteDoorFile, or at the latest when the file is closed): a
// busy day changes a record for every door line and every session, and a write each was most of
// the scan's time.
struct RecordFile {
  host::File file;
  bool in_memory = false;            // the records are kept here only, and no file is touched
  std::vector<std::string> records;  // the bytes of records 1..n
  // Found by a key's bytes wherever they are, so a look-up makes no string of its own.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  std::unordered_map<std::string, int, KeyHash, std::equal_to<>>
      first_with;  // match key -> first record number
  // The span of records, by index from 0, that holds every change not yet written; empty when
  // none waits. Records inside it that did not change are written as the file holds them.
  size_t changed_from = 0;
  size_t changed_to = 0;
};

// The tally core's state: the loaded records with their record numbers (0: none loaded) and the
// open files.
struct TallyState {
  CallerRecord caller;
  int caller_index = 0;  // CallerIndex
  RecordFile caller_file;
  DoorRecord door;
  int door_index = 0;  // DoorIndex
  RecordFile door_file;
};

// Finds the caller by name, compared upper-cased without outer blanks, or appends a record for
// it; either becomes the loaded record, counts dropped that were not written back.
host::IoError FindOrAddCaller(TallyState& tally, const std::string& log_path,
                              std::string_view parsed_name, std::string_view parsed_from,
                              std::string_view parsed_time);
// Finds the door by name, compared with case but without outer blanks, or appends it.
host::IoError FindOrAddDoor(TallyState& tally, const std::string& log_path,
                            std::string_view parsed_door);
// Writes the loaded record back as its record number, into the mirror.
void WriteCallerBack(TallyState& tally);
void WriteDoorBack(TallyState& tally);

// Puts the changed records of an open tally file into the file, in one write: the file then holds
// the bytes that a write of each change as it came would have left.
host::IoError WriteCallerFile(TallyState& tally);
host::IoError WriteDoorFile(TallyState& tally);

// Closes every file the run holds open, which are the tally's two: changes not yet written are
// written first, as far as they can be. Code that only needs its files closed holds the tally.
void CloseEveryFile(TallyState& tally);

// From now on the tally gathers its records in memory, as the files would hold them, and keeps
// them there when its files are closed.
void KeepTallyInMemory(TallyState& tally);
bool TallyInMemory(const TallyState& tally);

// The records of NVUSERS.DAT as ReadTallyFile gives them, or those in memory when the tally is
// kept there.
host::IoError ReadCallerTally(const TallyState& tally, const std::string& log_path,
                              std::string& records);

// Removes both files, as the start of a scan does, so a run never counts a file left behind.
void ClearTallyFiles(const std::string& log_path);

// Deletes NVUSERS.DAT and NVGAMES.DAT; the conditional form only each whose day sum (TC for the
// callers, TG for the doors) is above 0. A missing file is passed over.
void DeleteTallyFiles(const std::string& log_path, bool conditional, int64_t tc_sum,
                      int64_t tg_sum);

// Records 1 to the record count of a tally file, in one read: record n at (n - 1) * length, a
// record cut short zero-filled to its length. A missing file is created empty, as every reader
// does. Stops with the error of a failed open or read.
host::IoError ReadTallyFile(const std::string& log_path, const char* file_name,
                            size_t record_length, std::string& records);

// Hands each record of `records` (as ReadTallyFile gives them) over in order.
void ForEachRecordOf(std::string_view records, size_t record_length,
                     const std::function<void(std::string_view)>& each);

// ReadTallyFile, then ForEachRecordOf; nothing is handed over when the read fails.
host::IoError ForEachRecord(const std::string& log_path, const char* file_name,
                            size_t record_length,
                            const std::function<void(std::string_view)>& each);

}  // namespace nv
