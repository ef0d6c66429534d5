#include "log_generator.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string_view>

namespace nvgen {
namespace {

// splitmix64: the same stream for the same seed on every platform and library.
struct Rng {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  bool Chance(int percent) { return Below(1000) < percent * 10; }
  bool PerMille(int per_mille) { return Below(1000) < per_mille; }
  template <typename T, size_t N>
  std::string Pick(const T (&items)[N]) {
    return std::string(items[Below(static_cast<int>(N))]);
  }
};

const std::string kSeparator(40, '-');

const char* const kNames[] = {
    "JOHN DOE",
    "MARY SMITH",
    "BOB JONES",
    "SYSOP",
    "ANN LEE",
    "Carl Weber",
    "DAVE O'NEIL",
    "ELAINE PARK",
    "GREG HOUSE",
    "HELEN TROY",
    "IVAN PETROV",
    "JUDY GARLAND",
    "KEN ADAMS",
    "LINDA CHU",
    "MIKE TYSON",
    "NINA SIMONE",
    "OSCAR WILDE",
    "PAT RILEY",
    "QUINN MALLORY",
    "ROSE TYLER",
    "STEVEN UNIVERSE THE THIRD",  // longer than the name field
};
// Names a hostile board sees: markup, control bytes, accents, early f's, brackets, and the same
// caller written with another case or with blanks around.
using namespace std::string_view_literals;
const std::string_view kHostileNames[] = {
    "bob@home.com"sv,
    "\x1b[1;31mEVIL\x1b[0m"sv,
    "TOM & JERRY"sv,
    "<b>BOLD</b>"sv,
    "fred flintstone"sv,
    "Jeff"sv,
    "caf\xe9 ol\xe9"sv,
    "\xffves \x9amith"sv,
    " JOHN DOE"sv,
    "john doe"sv,
    "JOHN DOE "sv,
    "John  Doe"sv,
    "X[Y"sv,
    ""sv,
    "A"sv,
    "}"sv,
    "{"sv,
    "NAME WITH \"QUOTES\""sv,
    "a name that goes on and on and on"sv,
    "tab\there"sv,
    "nul\0byte"sv,
};
const char* const kNewcomers[] = {"TOM BAKER", "EVE MONROE", "SAM GREEN"};
const char* const kPlaces[] = {
    "DALLAS, TX", "BOSTON, MA", "SPRINGFIELD, IL", "PORTLAND, OR",
    "MIAMI, FL",  "TELNET",     "ATLANTA, GA",     "SOMEWHERE IN THE MIDDLE OF NOWHERE, KS",
};
const char* const kHostilePlaces[] = {
    "TOWN on THE HILL", "X", "", "  ", "on locally", "] - ODD", "caf\xe9", "<i>x</i>", "a&b",
};
const char* const kDoors[] = {
    "LORD",    "TRADEWARS 2002", "Legend of the Red Dragon", "BRE",
    "Usurper", "Global War",     "Solar Realms Elite",
};
const char* const kHostileDoors[] = {"lord", " LORD", "LORD ", "L O R D", "lord\x1b", "", "<door>"};
const char* const kFiles[] = {"GAME.ZIP", "PIC.GIF", "README.TXT", "WCNAV.EXE", "DOOM.ZIP"};
const char* const kChatter[] = {
    "Read 12 messages",  "Joined conference 3", "Paged SysOp",        "Listed files",
    "Bulletin 1 viewed", "Changed settings",    "Searched for files",
};

Day AddDaysTo(const Day& d, int delta) {
  using namespace std::chrono;
  const sys_days base = year_month_day{year{d.year}, month{static_cast<unsigned>(d.month)},
                                       day{static_cast<unsigned>(d.day)}};
  const year_month_day ymd{base + days{delta}};
  return Day{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
             static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

std::string Two(int v) {
  const char digits[2] = {static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
  return std::string(digits, 2);
}

std::string Clock(int minute) {
  minute = ((minute % 1440) + 1440) % 1440;
  return Two(minute / 60) + ":" + Two(minute % 60);
}

std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// Bytes anyone might find in a damaged log: controls, NULs, CRs, high bytes.
std::string RandomBytes(Rng& rng, int length) {
  std::string out;
  for (int i = 0; i < length; ++i) out += static_cast<char>(rng.Below(256));
  return out;
}

// Names of a bot flood: distinct, upper case, so the failed-login name runs up to " failed".
std::string BotName(int index) {
  std::string name = "BOT";
  do {
    name += static_cast<char>('A' + index % 26);
    index /= 26;
  } while (index > 0);
  return name;
}

// One node's activity log, written day by day.
struct NodeLog {
  const LogOptions& options;
  Rng rng;
  int node;
  std::string out;  // what is not yet written
  std::ofstream file;
  uint64_t flushed = 0;   // what was written, or, for a probe with no file, let go
  bool in_today = false;  // the day being written is today

  bool Hostile() const { return options.hostile; }

  // A line as the BBS writes it, or, in hostile mode, as a crash or a bad disk leaves it.
  void Line(std::string text) {
    if (Hostile()) {
      if (rng.PerMille(15)) text = RandomBytes(rng, rng.Below(120));
      if (rng.PerMille(10))
        text.insert(static_cast<size_t>(rng.Below(static_cast<int>(text.size()) + 1)),
                    RandomBytes(rng, 3));
      if (rng.PerMille(3))
        text += std::string(static_cast<size_t>(2000 + rng.Below(200000)), 'x') + "[";
      if (rng.PerMille(20))
        text.resize(static_cast<size_t>(rng.Below(static_cast<int>(text.size()) + 1)));
      const int end = rng.Below(1000);
      if (end < 40) {
        out += text + "\n";
      } else if (end < 60) {
        out += text + "\r";
      } else if (end < 75) {
        out += text;  // joined with the next line
      } else if (end < 80) {
        out += text + "\r\r\n";
      } else {
        out += text + "\r\n";
      }
    } else {
      out += text + "\r\n";
    }
    if (out.size() > (1u << 20)) Flush();
  }

  void Flush() {
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    flushed += out.size();
    out.clear();
  }

  std::string CallerName() {
    if (in_today && options.callers > 0)
      return "CALLER " + std::to_string(rng.Below(options.callers));
    return Hostile() && rng.Chance(30) ? rng.Pick(kHostileNames) : rng.Pick(kNames);
  }
  std::string Place() {
    return Hostile() && rng.Chance(20) ? rng.Pick(kHostilePlaces) : rng.Pick(kPlaces);
  }
  std::string DoorName() {
    return Hostile() && rng.Chance(25) ? rng.Pick(kHostileDoors) : rng.Pick(kDoors);
  }

  std::string HeaderTime(int minute) {
    if (Hostile() && rng.Chance(5)) {
      static const char* const kOdd[] = {"99:99", "-1:+5", "     ", "00:00",
                                         "2x:3y", " 9: 7", "23:59"};
      return rng.Pick(kOdd);
    }
    return Clock(minute);
  }

  std::string Header(int minute, const std::string& name, const std::string& key) {
    std::string info = "[";  // built piece by piece: GCC 12 warns falsely on "[" + std::string
    info += std::to_string(1 + rng.Below(255));
    info += "]";
    std::string prefix;
    if (rng.Chance(15)) prefix = "{Node " + Two(node % 100) + "} ";  // ten characters
    const std::string t = HeaderTime(minute) + " ";
    if (Hostile() && rng.Chance(35)) {
      switch (rng.Below(10)) {
        case 0:
          return t + name + " - " + Place() + " on " + key;  // no "["
        case 1:
          return t + info + " - " + Place() + " on " + key;  // "[" before column 9
        case 2:
          return t + "{" + std::string(static_cast<size_t>(rng.Below(12)), 'N') + "} " + name +
                 " " + info + " - " + Place() + " on " + key;
        case 3:
          return t + name + " " + info + " - " + Place() + " on THE HILL on locally " + key;
        case 4:
          return t + name + " on locally " + info + " - " + Place() + " on " + key;
        case 5:
          return t + name + " " + info + " - " + Place() + " on " + key + " " + kSeparator;
        case 6:
          return t + name + " " + info + " - " + Place() + " on 1" + key;
        case 7:
          return "     " + name + " " + info + " - on " + key;
        case 8:
          return t + name + " " + info + " " + key;  // no "] -", no " on "
        default:
          return t + "X" + info + " - Y on " + key;
      }
    }
    if (rng.Chance(10)) return t + prefix + name + " " + info + " - on locally " + key;
    if (rng.Chance(5))
      return t + prefix + name + " " + info + " - " + Place() + " on locally " + key;
    return t + prefix + name + " " + info + " - " + Place() + " on " + key;
  }

  void FailedLogin(int minute, const std::string& name) {
    Line(Clock(minute) + " " + name + " failed password check");
    if (rng.Chance(50)) Line(Clock(minute) + " Disconnected");
  }

  // One session from its separator on; `minute` moves on to its end. The last session of
  // today may stay open: no sign-off, no closing separator.
  void Session(const std::string& key, int& minute, bool still_online) {
    Line(kSeparator);
    const int start = minute;
    const std::string name = CallerName();
    Line(Header(start, name, key));
    if (rng.Chance(6)) {
      FailedLogin(minute, rng.Chance(70) ? name : CallerName());
      minute += 1 + rng.Below(3);
      return;
    }
    const int activities = rng.Below(in_today ? options.activities : 8);
    for (int i = 0; i < activities; ++i) {
      minute += rng.Below(6);
      const std::string t = Clock(minute) + " ";
      switch (rng.Below(Hostile() ? 12 : 9)) {
        case 0:
          Line(t + "Wrote message #" + std::to_string(rng.Below(9999)) + " to ALL");
          break;
        case 1:
          Line(t + "File " + rng.Pick(kFiles) + " downloaded");
          break;
        case 2:
          Line(t + "File " + rng.Pick(kFiles) + " uploaded");
          break;
        case 3:
          Line(t + "Door - " + Padded(DoorName(), 24) + " Running door");
          break;
        case 4:
          Line(t + "Run client WCNAV 4.0");
          break;
        case 5:
          Line("     continued: " + std::string(rng.Pick(kChatter)));
          break;
        case 9:
          Line(t + "Door - " + DoorName() + " Running door");
          break;  // short line
        case 10:
          Line(t + "Signed on again");
          break;
        case 11:
          Line(rng.Chance(50) ? "0f:00 x failed password check" : t + "Xfailed password check");
          break;
        default:
          Line(t + rng.Pick(kChatter));
          break;
      }
    }
    minute += 1 + rng.Below(30);
    if (still_online) return;
    if (rng.Chance(85))
      Line(Clock(minute) + (rng.Chance(50) ? " Signed off normally" : " Signed off (inactivity)"));
  }

  void Bots(const std::string& key, int& minute, int first, int count) {
    for (int i = first; i < first + count; ++i) {
      Line(kSeparator);
      std::string name = BotName(i);
      if (Hostile() && rng.Chance(10)) name += " WITH A NAME TOO LONG TO STORE";
      Line(Clock(minute) + " " + name + " [0] - 10.0." + std::to_string(i % 250) + ".1 on " + key);
      FailedLogin(minute, name);
      if (rng.Chance(3)) ++minute;
    }
  }

  // Today's sessions of a demo: the night so far, from midnight up to `now`, in as many slots as
  // the hour gives room for, each slot one kind of session so that every kind shows.
  void DemoDay(const std::string& key, int now) {
    const int slots = std::clamp(now / 40, 1, options.sessions_per_day);
    const int width = std::max(1, now / slots);
    for (int s = 0; s < slots; ++s) {
      const int start = s * width + rng.Below(width / 4 + 1);
      const int end = std::min(now, start + std::max(1, width / 4 + rng.Below(width / 2 + 1)));
      const bool online = node == 1 && s == slots - 1;
      if (start > now) break;
      Line(kSeparator);
      if (node == options.nodes && s == std::min(1, slots - 1) && !online) {
        // A name seen nowhere else, so the attempt has a row of its own.
        const std::string name = rng.Pick(kNewcomers);
        Line(Header(start, name, key));
        FailedLogin(start, name);
        continue;
      }
      Line(Header(start, rng.Pick(kNames), key));
      const auto at = [&](int step) { return Clock(start + (end - start) * step / 4) + " "; };
      switch ((node + s) % 4) {
        case 0:
          Line(at(1) + "Door - " + Padded(rng.Pick(kDoors), 24) + " Running door");
          Line(at(2) + "Door - " + Padded(rng.Pick(kDoors), 24) + " Running door");
          break;
        case 1:
          Line(at(1) + "File " + rng.Pick(kFiles) + " uploaded");
          Line(at(2) + "Wrote message #" + std::to_string(rng.Below(9999)) + " to ALL");
          break;
        case 2:
          Line(at(1) + "Run client WCNAV 4.0");
          Line(at(2) + "File " + rng.Pick(kFiles) + " downloaded");
          break;
        default:
          Line(at(1) + rng.Pick(kChatter));
          Line(at(2) + "Door - " + Padded(rng.Pick(kDoors), 24) + " Running door");
          Line(at(3) + "File " + rng.Pick(kFiles) + " downloaded");
          break;
      }
      if (!online)
        Line(Clock(end) + (rng.Chance(80) ? " Signed off normally" : " Signed off (inactivity)"));
    }
  }

  void DayOf(const Day& day, bool today, int bots_first, int bots) {
    in_today = today;
    const std::string key = DateKey(day);
    if (today && options.now_minute >= 0) {
      DemoDay(key, options.now_minute);
      return;
    }
    int minute = 5 + rng.Below(60);
    // The node's start-up line carries the date, so on today's date it makes a row of its own.
    if (options.now_minute < 0)
      Line(Clock(minute) + " Node " + std::to_string(node) + " up on " + key);
    const int sessions =
        today && options.today_sessions > 0 ? options.today_sessions : options.sessions_per_day;
    for (int s = 0; s < sessions; ++s) {
      const bool last = today && s == sessions - 1;
      if (s == sessions / 2 && today) Bots(key, minute, bots_first, bots);
      // The day's last caller signs off after midnight; in a demo, before it, since the demo's
      // clock may stand only minutes past midnight.
      if (s == sessions - 1) {
        minute = options.now_minute < 0 ? std::max(minute, 1420 + rng.Below(19))
                                        : std::clamp(minute, 1300 + rng.Below(60), 1365);
      }
      // A node whose clock was set wrong writes today's date into an earlier day.
      const bool wrong_clock = Hostile() && !today && rng.Chance(3);
      Session(wrong_clock ? DateKey(options.today) : key, minute, last && rng.Chance(50));
      minute += rng.Below(40);
      if (minute > 1439 && s < sessions - 1) minute = 1380;
    }
    if (!today && options.now_minute < 0) Line(kSeparator);  // a demo's next session opens with one
  }
};

void WriteServerLog(const LogOptions& o, const std::string& dir) {
  std::ofstream out(dir + "/WILDCAT.LOG", std::ios::binary);
  Rng rng{o.seed ^ 0x5eedu};
  for (int d = o.days - 1; d >= 0; --d) {
    const std::string key = DateKey(AddDaysTo(o.today, -d));
    // A demo's day so far has today's entries spread over the minutes since midnight.
    const bool so_far = d == 0 && o.now_minute >= 0;
    for (int i = 0; i < 20; ++i) {
      const int minute = so_far ? i * (o.now_minute + 1) / 20 + rng.Below(o.now_minute / 24 + 1)
                                : i * 70 + rng.Below(60);
      out << key << " " << Clock(minute) << ":" << Two(rng.Below(60)) << " Node "
          << 1 + rng.Below(o.nodes) << ": " << rng.Pick(kChatter) << "\r\n";
    }
  }
}

void WriteLogList(const LogOptions& o, const std::string& dir) {
  std::ofstream out(dir + "/NVTALLY.ACT", std::ios::binary);
  for (int n = 1; n <= o.nodes; ++n) {
    if (o.hostile && n == 2) out << "  ";  // blanks before a name are skipped
    out << "ACTIVITY." << n << "\r\n";
  }
  if (o.hostile) out << "ACTIVITY.99\r\nACTIVITY.1,ACTIVITY." << o.nodes << "\r\n";
}

}  // namespace

std::string DateKey(const Day& day) {
  return std::to_string(day.month) + "/" + std::to_string(day.day) + "/" + Two(day.year % 100);
}

bool WriteLogSet(const LogOptions& o, const std::string& dir) {
  const uint64_t per_node = o.nodes > 0 ? o.bytes / static_cast<uint64_t>(o.nodes) : 0;
  for (int node = 1; node <= o.nodes; ++node) {
    NodeLog log{o, Rng{o.seed * 1000003u + static_cast<uint64_t>(node)}, node, {}, {}};
    log.file.open(dir + "/ACTIVITY." + std::to_string(node), std::ios::binary | std::ios::trunc);
    if (!log.file) return false;
    if (o.hostile && log.rng.Chance(20)) log.Line("09:00 " + RandomBytes(log.rng, 40));
    int earlier = o.days - 1;
    if (per_node > 0) {  // size one earlier day, then add as many as the size asks for
      NodeLog probe{o, Rng{o.seed + static_cast<uint64_t>(node)}, node, {}, {}};
      constexpr int kProbeDays = 16;
      for (int d = 1; d <= kProbeDays; ++d) probe.DayOf(AddDaysTo(o.today, -d), false, 0, 0);
      const uint64_t day_size =
          std::max<uint64_t>(1, (probe.flushed + probe.out.size()) / kProbeDays);
      earlier = std::max(earlier, static_cast<int>(per_node / day_size));
    }
    const int bots = o.bot_names / o.nodes + (node <= o.bot_names % o.nodes ? 1 : 0);
    const int bots_first =
        (o.bot_names / o.nodes) * (node - 1) + std::min(node - 1, o.bot_names % o.nodes);
    // Dates carry two-digit years, so a day a hundred years back has today's key: the earlier
    // days stay within the century before today, and a set too big for that has each date
    // written as several days of the node's log.
    constexpr int kMaxDaysBack = 36000;
    const int rounds = (earlier + kMaxDaysBack - 1) / kMaxDaysBack;
    const int days_back = rounds > 0 ? (earlier + rounds - 1) / rounds : 0;
    for (int d = days_back; d >= 1; --d) {
      for (int r = 0; r < rounds; ++r) {
        log.DayOf(AddDaysTo(o.today, -d - (o.gap - 1)), false, 0, 0);
      }
    }
    if (!(o.hostile && node == o.nodes && log.rng.Chance(30)))
      log.DayOf(o.today, true, bots_first, bots);
    log.Flush();
    if (!log.file) return false;
  }
  WriteServerLog(o, dir);
  WriteLogList(o, dir);
  return true;
}

}  // namespace nvgen
