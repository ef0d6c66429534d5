/*
 * Merges two runs of days, the dates the history holds and the tallies read from the logs, into
 * one run for the period builder, and stores what was read in one transaction. Begin loads the
 * held dates and the marks of earlier trims, Day first passes on the held days older than its own,
 * and Finish passes on the rest and commits. Tallies must come in ascending date order, since
 * next_held_ only moves forward between two calls of Begin. After a failure, days still reach the
 * builder but are no longer put into the history.
 */
#include "trends/history_days.h"

#include <algorithm>
#include <climits>

#include "core/today_key.h"

namespace nv::trends {

HistoryDays::HistoryDays(PeriodBuilder* builder, history::HistoryFile* history)
    : builder_(builder), history_(history) {}

void HistoryDays::StoreTrim(const host::Date& trimmed_on, const host::Date& cutoff_day,
                            const std::string& cutoff_key, std::vector<host::Date> cut_days) {
  trim_ = Trim{trimmed_on, cutoff_day, cutoff_key, std::move(cut_days)};
}

void HistoryDays::StoreReadings(std::vector<history::LogReading> readings) {
  readings_ = std::move(readings);
}

// Keeps the text of the first failure only, and copies it before the rollback.
void HistoryDays::Failed() {
  if (failed_) return;
  failed_ = true;
  if (history_) {
    failure_ = history_->failure();
    history_->Rollback();
  }
  writing_ = false;
}

void HistoryDays::Begin(long long newest) {
  // A reading that starts over stores its days afresh.
  if (history_) history_->Rollback();
  writing_ = false;
  held_.clear();
  next_held_ = 0;
  stored_ = 0;
  whole_from_ = LLONG_MIN;
  cut_.clear();
  // failed_ outlives a restart, so a reading begun again after a failure uses the logs alone.
  if (history_ && !failed_ && history_->state() == history::State::Usable) {
    if (std::optional<std::vector<host::Date>> dates = history_->Dates()) {
      held_ = std::move(*dates);
    } else {
      Failed();
    }
    if (const std::optional<host::Date> cutoff = history_->LatestCutoff()) {
      whole_from_ = DayNumber(*cutoff);
    }
    if (const std::optional<std::vector<host::Date>> cut = history_->CutDays()) {
      for (const host::Date& date : *cut) cut_.push_back(DayNumber(date));
    } else {
      Failed();
    }
    if (!failed_ && history_->writable()) {
      writing_ = history_->Begin();
      if (!writing_) Failed();
    }
  }
  // The history may end later than the logs, and the builder gets the later of the two days.
  if (!held_.empty()) newest = std::max(newest, DayNumber(held_.back()));
  if (builder_) builder_->Begin(newest);
}

void HistoryDays::AddHeldBefore(long long number) {
  for (; next_held_ < held_.size() && DayNumber(held_[next_held_]) < number; ++next_held_) {
    if (!builder_) continue;  // a reading that only stores what it reads
    history::Day day;
    if (history_->Load(held_[next_held_], day)) {
      builder_->Add(day);
    } else {
      Failed();
    }
  }
}

void HistoryDays::Day(const DayTally& tally) {
  const long long number = DayNumber(tally.date);
  AddHeldBefore(number);
  const bool held = next_held_ < held_.size() && DayNumber(held_[next_held_]) == number;
  if (held) ++next_held_;
  const bool whole = tally.whole && number >= whole_from_ &&
                     std::find(cut_.begin(), cut_.end(), number) == cut_.end();
  // With a cutoff day of 10 May, a held 9 May is loaded from the history even if its tally says
  // whole.
  if (held && !whole) {
    history::Day day;
    if (!builder_) return;  // the history keeps it as it is
    if (history_->Load(tally.date, day)) {
      builder_->Add(day);
      return;
    }
    // From here the log's tally stands in for the unreadable row, marked partial; writing_ is now
    // false, so it isn't stored.
    Failed();
  }
  history::Day day = StoredDay(tally);
  day.partial = !whole;
  if (builder_) {
    day.new_callers = builder_->Add(day);
  } else if (writing_) {
    const std::optional<int> fresh = history_->NewCallers(day);
    if (!fresh) Failed();
    day.new_callers = fresh.value_or(0);
  }
  if ((whole || !held) && writing_) {
    if (history_->Put(day)) {
      ++stored_;
    } else {
      Failed();
    }
  }
}

bool HistoryDays::Finish() {
  if (history_ && !failed_) AddHeldBefore(LLONG_MAX);
  if (writing_ && trim_ && !history_->PutTrim(trim_->on, trim_->cutoff_day, trim_->cutoff_key)) {
    Failed();
  }
  if (writing_ && trim_) {
    for (const host::Date& date : trim_->cut_days) {
      if (!history_->PutCutDay(date)) Failed();
    }
  }
  if (writing_ && readings_ && !history_->PutReadings(*readings_)) Failed();
  if (writing_ && !history_->Commit()) Failed();
  writing_ = false;
  return !failed_;
}

}  // namespace nv::trends
