#include "core/journal_hold.h"

namespace nv {

JournalHold FindJournalHold(const std::string&, const std::string&, host::File&) { return {}; }

}  // namespace nv
