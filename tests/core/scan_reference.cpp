/*
 * Reads the log list, then the logs line by line, and keeps one record per caller and one per door
 * directly in the two tally files. Lines up to a log's first separator open no session; from there
 * on the header, detail, failed-login and sign-off steps share one current line and one current
 * session. A header loads or adds the caller, later lines change only the copy in memory, and
 * closing the session writes it back, while a door is written at each play. The order of these
 * steps decides what is counted, so moving one changes the tallies.
 */
#include "core/scan_reference.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace nvref {
namespace {

constexpr size_t kCallerLength = 67;
constexpr size_t kDoorLength = 26;
constexpr long kFullFile = 32767;
const std::string kHyphens(40, '-');

// --- Text rules, kept as literal as possible -------------------------------------------------

bool Has(const std::string& line, const std::string& part) {
  return line.find(part) != std::string::npos;
}

// 1-based column of the first `part`, 0 when absent.
long Col(const std::string& line, const std::string& part) {
  const size_t at = line.find(part);
  return at == std::string::npos ? 0 : static_cast<long>(at) + 1;
}

// Characters `start` (from 1) onwards, at most `count` of them.
std::string Mid(const std::string& s, long start, long count) {
  if (start < 1 || count <= 0 || static_cast<size_t>(start) > s.size()) return "";
  return s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count));
}

std::string TrimBlanks(const std::string& s) {
  size_t a = 0;
  size_t b = s.size();
  while (a < b && s[a] == ' ') ++a;
  while (b > a && s[b - 1] == ' ') --b;
  return s.substr(a, b - a);
}

// Works on bytes and asks no locale, so the result is the same on every machine: 0xE9 becomes
// 0xC9, while 0xF7 inside the same range stays as it is.
std::string UpperCase(std::string s) {
  for (char& ch : s) {
    const unsigned char c = static_cast<unsigned char>(ch);
    unsigned char u = c;
    if (c >= 'a' && c <= 'z')
      u = static_cast<unsigned char>(c - 'a' + 'A');
    else if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
      u = static_cast<unsigned char>(c - 0x20);
    else if (c == 0x9A)
      u = 0x8A;  // s caron
    else if (c == 0x9C)
      u = 0x8C;  // oe
    else if (c == 0x9E)
      u = 0x8E;  // z caron
    else if (c == 0xFF)
      u = 0x9F;  // y diaeresis
    ch = static_cast<char>(u);
  }
  return s;
}

// The decimal number a few characters spell: blanks ignored, one leading sign, up to the first
// other character.
long Val(const std::string& s) {
  std::string t;
  for (const char c : s) {
    if (c != ' ') t += c;
  }
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  long v = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') v = v * 10 + (t[i++] - '0');
  return negative ? -v : v;
}

// Minutes since midnight from columns 1-2 and 4-5; the character between them is not checked.
// "10:45" gives 60 * 10 + 45 = 645.
long MinuteOf(const std::string& line) { return 60 * Val(Mid(line, 1, 2)) + Val(Mid(line, 4, 2)); }

// A sum that does not fit 16 bits is dropped whole and the old count stays: 32767 plus 1 remains
// 32767, and 32760 plus 20 remains 32760.
void Add(int16_t& count, long delta) {
  const long sum = count + delta;
  if (sum >= -32768 && sum <= 32767) count = static_cast<int16_t>(sum);
}

std::string Fixed(const std::string& s, size_t width) {
  std::string out = s.substr(0, width);
  out.resize(width, ' ');
  return out;
}

// --- Records ----------------------------------------------------------------------------------

// The seven counts of a caller record, in their order in the record.
enum Count { kMinutes, kCalls, kDoors, kMessages, kDownloads, kUploads, kClient, kCounts };

// The three texts take 24, 24 and 5 bytes in the file and the seven counts two bytes each, 67 in
// all, which must equal kCallerLength.
struct Caller {
  std::string name, from, time;
  int16_t count[kCounts] = {};
};

struct Door {
  std::string name;
  int16_t played = 0;
};

// Low byte first, whatever the host's own order: 300 is written as 44, 1. Going through the
// unsigned type gives negative counts defined bytes too, so -1 becomes 255, 255.
void Put16(std::string& out, int16_t v) {
  const uint16_t u = static_cast<uint16_t>(v);
  out.push_back(static_cast<char>(u % 256));
  out.push_back(static_cast<char>(u / 256));
}

int16_t Get16(const std::string& bytes, size_t at) {
  const unsigned lo = static_cast<unsigned char>(bytes[at]);
  const unsigned hi = static_cast<unsigned char>(bytes[at + 1]);
  return static_cast<int16_t>(static_cast<uint16_t>(lo + 256 * hi));
}

std::string Encode(const Caller& c) {
  std::string out = Fixed(c.name, 24) + Fixed(c.from, 24) + Fixed(c.time, 5);
  for (const int16_t v : c.count) Put16(out, v);
  return out;
}

// Needs a full 67-byte record, which RecordAt provides by padding; the counts start at 53, after
// 24 + 24 + 5 bytes of text.
Caller DecodeCaller(const std::string& b) {
  Caller c{b.substr(0, 24), b.substr(24, 24), b.substr(48, 5)};
  for (int i = 0; i < kCounts; ++i) c.count[i] = Get16(b, 53 + 2 * static_cast<size_t>(i));
  return c;
}

std::string Encode(const Door& d) {
  std::string out = Fixed(d.name, 24);
  Put16(out, d.played);
  return out;
}

std::string WholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Length / record length, rounded to the nearest, an exact half to the even neighbour.
long RecordsIn(size_t size, size_t length) {
  const double exact = static_cast<double>(size) / static_cast<double>(length);
  long whole = static_cast<long>(exact);
  const double rest = exact - static_cast<double>(whole);
  if (rest > 0.5 || (rest == 0.5 && whole % 2 == 1)) ++whole;
  return whole;
}

// Record i (from 1), zero bytes where the file is short.
std::string RecordAt(const std::string& file, long i, size_t length) {
  const size_t at = static_cast<size_t>(i - 1) * length;
  std::string rec = at < file.size() ? file.substr(at, length) : std::string();
  rec.resize(length, '\0');
  return rec;
}

// Index 0 stands for a name that found no room in a full file, and nothing is written for it. The
// offset is taken from the length of `bytes`, so callers must pass a whole record. Opening for
// both reading and writing keeps the other records but does not create the file, hence
// CreateIfMissing first.
void WriteRecord(const std::string& path, long i, const std::string& bytes) {
  if (i < 1) return;
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(i - 1) * static_cast<std::streamoff>(bytes.size()));
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void CreateIfMissing(const std::string& path) {
  std::ifstream probe(path);
  if (!probe) std::ofstream(path, std::ios::binary);
}

// --- Lines ------------------------------------------------------------------------------------

struct Log {
  std::ifstream in;
  bool AtEnd() { return in.peek() == std::char_traits<char>::eof(); }
  std::string Next() {
    std::string line;
    std::getline(in, line, '\n');
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }
};

// --- The scan ---------------------------------------------------------------------------------

struct Scan {
  explicit Scan(const ReferenceRun& r)
      : run(r), users(r.tally_dir + "/NVUSERS.DAT"), games(r.tally_dir + "/NVGAMES.DAT") {}

  const ReferenceRun& run;
  std::string users, games;  // paths of the two tally files

  std::string current;
  bool open = false;
  std::string name, from, time, door;
  long sign_on = 0;
  Caller caller;
  long caller_index = 0;
  Door game;
  long game_index = 0;
  // Points at a local of Run and is set only while that log is being read.
  Log* log = nullptr;

  // The search compares the full name, but a new record keeps only 24 characters. A failed login's
  // name is not cut beforehand, so one of 26 characters never matches its own record and is added
  // again each time. A caller found keeps the calling-from text and time of the first visit.
  void FindOrAddCaller() {
    CreateIfMissing(users);
    const std::string file = WholeFile(users);
    const long n = RecordsIn(file.size(), kCallerLength);
    for (long i = 1; i <= n; ++i) {
      caller = DecodeCaller(RecordAt(file, i, kCallerLength));
      if (UpperCase(TrimBlanks(caller.name)) == UpperCase(TrimBlanks(name))) {
        caller_index = i;
        return;
      }
    }
    caller = Caller{};
    caller.name = Fixed(TrimBlanks(UpperCase(name)).substr(0, 24), 24);
    caller.from = Fixed(TrimBlanks(UpperCase(from)).substr(0, 24), 24);
    caller.time = Fixed(TrimBlanks(UpperCase(time)).substr(0, 5), 5);
    caller_index = n < kFullFile ? n + 1 : 0;
    WriteRecord(users, caller_index, Encode(caller));
  }

  // Thrown to leave the scan from deep inside a log; what is already in the files stays there.
  struct Ended {};

  // Door names are compared with their case, unlike caller names, so "LORD" and "lord" are two
  // doors. The throw comes before the file is created and before any count changes.
  void FindOrAddDoor() {
    if (run.door_file_fails) throw Ended{};
    CreateIfMissing(games);
    const std::string file = WholeFile(games);
    const long n = RecordsIn(file.size(), kDoorLength);
    for (long i = 1; i <= n; ++i) {
      const std::string rec = RecordAt(file, i, kDoorLength);
      if (TrimBlanks(rec.substr(0, 24)) == TrimBlanks(door)) {
        game.name = rec.substr(0, 24);
        game.played = Get16(rec, 24);
        game_index = i;
        return;
      }
    }
    game = Door{Fixed(door, 24), 0};
    game_index = n < kFullFile ? n + 1 : 0;
    WriteRecord(games, game_index, Encode(game));
  }

  // The only place where a caller's counts reach the file. If another header loads a caller before
  // this runs, the counts gathered since the last one are lost.
  void CloseSession() {
    open = false;
    Add(caller.count[kCalls], 1);
    WriteRecord(users, caller_index, Encode(caller));
  }

  bool IsSeparator(const std::string& l) { return Has(l, kHyphens); }

  // Acts only while a session is open, and closes that one first, because FindOrAddCaller replaces
  // the loaded caller. The name ends two columns before the first "f" of the line, even one inside
  // the name: in "10:01 Jeff Smith failed" that is column 9, so 9 - 8 = 1 character, "J", is kept.
  // Afterwards the lines up to the next separator are passed over uncounted.
  void RecordFailedLogin() {
    if (!Has(current, "failed password check") || !open) return;
    CloseSession();
    const long f = Col(current, "f");
    if (f - 8 < 0) return;
    name = Mid(current, 7, f - 8);
    from = "User Verification Error";
    time = Mid(current, 1, 5);
    FindOrAddCaller();
    while (!IsSeparator(current) && !log->AtEnd()) current = log->Next();
  }

  void HeaderStep() {
    const std::string& l = current;
    if (!(Has(l, run.today_key) && Mid(l, 1, 5) != "     ")) return;
    sign_on = MinuteOf(l);
    const long b = Col(l, "[");
    // In "10:00 JOHN DOE [12]" the bracket is in column 16, so 16 - 8 = 8 characters from column 7
    // give "JOHN DOE".
    if (b > 8) {
      open = true;
      name = Mid(l, 7, b - 8);
      // A prefix such as "{Node 01} " fills columns 7 to 16, so the name starts in column 17. With
      // a shorter prefix the length can come out negative, and the name then keeps its braces.
      if (Has(l, "}") && b - 18 >= 0) name = Mid(l, 17, b - 18);
      if (name.size() > 24) name = name.substr(0, 24);
      time = Mid(l, 1, 5);
    } else {
      // `open` and `time` are left alone here, so a session already open goes on under the blank
      // name.
      name.assign(1, ' ');
    }
    const long c = Col(l, "] -");
    const long d = Col(l, " on ");
    const long e = Col(l, " on locally");
    from = "   ";
    // The text must have at least two characters to count. Without "] -" the column c is 0 and the
    // text starts in column 4, inside the time.
    if (d - c > 5) from = Mid(l, c + 4, d - c - 4);
    // Comes second so that it wins: "TOWN on THE HILL on locally" first gives "TOWN", then the
    // whole "TOWN on THE HILL".
    if (e > 0 && e - c > 5) from = Mid(l, c + 4, e - c - 4);
    if (from.size() > 24) from = from.substr(0, 24);
    if (from == "   ") from = UpperCase(run.default_from);
    FindOrAddCaller();
  }

  void DetailSteps() {
    const std::string& l = current;
    if (Has(l, "Run client")) caller.count[kClient] = 1;
    if (Has(l, "Wrote message")) Add(caller.count[kMessages], 1);
    if (Has(l, "File") && Has(l, "downloaded")) Add(caller.count[kDownloads], 1);
    if (Has(l, "File") && Has(l, "uploaded")) Add(caller.count[kUploads], 1);
    if (Has(l, "Running door") && open) {
      door = Mid(l, 14, 24);
      FindOrAddDoor();
      Add(game.played, 1);
      Add(caller.count[kDoors], 1);
      // The door is saved at once, while the caller's own door count waits for the session to
      // close.
      WriteRecord(games, game_index, Encode(game));
    }
    if (IsSeparator(l) && open) CloseSession();
  }

  // Each "Signed" line adds the time since the same sign-on, so two of them in a session add up.
  // Past midnight only hour 00 counts: 23:50 to 00:10 is 10 + 1440 - 1430 = 20 minutes, while
  // 01:10 adds nothing.
  void SignOffStep() {
    if (!Has(current, "Signed") || !open) return;
    const long m = MinuteOf(current);
    if (m == sign_on)
      Add(caller.count[kMinutes], 1);
    else if (m > sign_on)
      Add(caller.count[kMinutes], m - sign_on);
    else if (Mid(current, 1, 2) == "00")
      Add(caller.count[kMinutes], m + 1440 - sign_on);
  }

  // A line meets the header and detail steps only on the turn after it was read, and only if
  // another line follows. The last line of a log therefore gets just the failed-login and sign-off
  // tests.
  void ParseSessions() {
    sign_on = 0;
    while (!log->AtEnd()) {
      HeaderStep();
      DetailSteps();
      current = log->Next();
      RecordFailedLogin();
      SignOffStep();
    }
    // A caller still online at the end of the log is counted here, so no open session carries over
    // into the next log.
    if (open) CloseSession();
  }

  // The names of the log list: each field starts after blanks and ends at a comma or the end of
  // its line; what follows a comma is the next field.
  std::vector<std::string> LogNames() {
    std::vector<std::string> names;
    std::ifstream list(run.log_dir + "/NVTALLY.ACT", std::ios::binary);
    Log lines{std::move(list)};
    while (!lines.AtEnd()) {
      std::string rest = lines.Next();
      for (;;) {
        // A field of blanks only finds no start; the smaller of the two values then makes it empty
        // instead of letting substr throw.
        rest = rest.substr(std::min(rest.size(), rest.find_first_not_of(' ')));
        const size_t comma = rest.find(',');
        names.push_back(rest.substr(0, comma));
        if (comma == std::string::npos || comma + 1 >= rest.size()) break;
        rest = rest.substr(comma + 1);
      }
    }
    return names;
  }

  void Run() {
    std::remove(users.c_str());
    std::remove(games.c_str());
    open = false;
    for (const std::string& log_name : LogNames()) {
      Log current_log{std::ifstream(run.log_dir + "/" + log_name, std::ios::binary)};
      if (!current_log.in.is_open()) continue;
      log = &current_log;
      while (!log->AtEnd()) {
        current = log->Next();
        RecordFailedLogin();
        if (IsSeparator(current)) {
          // The first separator is still the current line, so ParseSessions tests it as well, and
          // it may itself be today's header.
          ParseSessions();
          break;
        }
      }
      log = nullptr;
    }
  }
};

}  // namespace

void ReferenceScan(const ReferenceRun& run) {
  try {
    Scan(run).Run();
  } catch (const Scan::Ended&) {
  }
}

}  // namespace nvref
