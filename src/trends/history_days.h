// The days of the history and of the logs, oldest first, into a period builder. A day the logs
// hold whole is taken from them and stored in the history, replacing its row there; a day they
// hold only in part comes from the history where the history has it, so the figures of a day
// stay those of its last whole reading, and is stored only where the history has no row for it.
// In part: its beginning cut by a trim in some log, or a day before the cutoff day of a trim
// (a trim killed half way through, or one whose cutoff line held a later day's key, leaves some
// logs without a part of it that nothing else shows). The stores are one transaction, committed
// when the reading has ended.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "history/history_file.h"
#include "trends/day_scan.h"
#include "trends/period.h"

namespace nv::trends {

class HistoryDays : public DaySink {
 public:
  // `history`: nothing for the logs alone; a history opened only to read is read, not written.
  // `builder`: nothing for a reading that only stores the days it reads (a trim's), whose new
  // callers the history then counts.
  HistoryDays(PeriodBuilder* builder, history::HistoryFile* history);
  // A trim about to cut the logs from `cutoff_key` on, stored with the days.
  // `cut_days`: the days from the cutoff day on whose lines it cuts too.
  void StoreTrim(const host::Date& trimmed_on, const host::Date& cutoff_day,
                 const std::string& cutoff_key, std::vector<host::Date> cut_days);

  // Where the next reading goes on from, stored with the days.
  void StoreReadings(std::vector<history::LogReading> readings);

  void Begin(long long newest) override;
  void Day(const DayTally& day) override;
  // Once the reading has ended: the history's days after the logs' last, and the stores
  // committed. False when the history could not be read or written: failure() says why.
  bool Finish();
  const std::string& failure() const { return failure_; }
  int stored() const { return stored_; }

 private:
  void AddHeldBefore(long long number);
  void Failed();

  PeriodBuilder* builder_;
  history::HistoryFile* history_;
  struct Trim {
    host::Date on, cutoff_day;
    std::string cutoff_key;
    std::vector<host::Date> cut_days;
  };
  std::vector<long long> cut_;  // days the logs hold no more whole, by DayNumber
  std::optional<Trim> trim_;
  std::optional<std::vector<history::LogReading>> readings_;
  long long whole_from_ = 0;      // no day before this one is whole in the logs
  std::vector<host::Date> held_;  // the history's days, oldest first
  size_t next_held_ = 0;
  bool writing_ = false;
  bool failed_ = false;
  int stored_ = 0;
  std::string failure_;
};

}  // namespace nv::trends
