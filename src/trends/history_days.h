// The days of the history and of the logs, oldest first, into a period builder. A day the logs
// hold whole is taken from them and stored in the history, replacing its row there; a day they
// hold only in part (its beginning cut by a trim) comes from the history where the history has
// it, so the figures of a day stay those of its last whole reading. The stores are one
// transaction, committed when the reading has ended.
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
  HistoryDays(PeriodBuilder& builder, history::HistoryFile* history);
  // A trim about to cut the logs from `cutoff_key` on, stored with the days.
  void StoreTrim(const host::Date& trimmed_on, const std::string& cutoff_key);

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

  PeriodBuilder& builder_;
  history::HistoryFile* history_;
  std::optional<std::pair<host::Date, std::string>> trim_;
  std::vector<host::Date> held_;  // the history's days, oldest first
  size_t next_held_ = 0;
  bool writing_ = false;
  bool failed_ = false;
  int stored_ = 0;
  std::string failure_;
};

}  // namespace nv::trends
