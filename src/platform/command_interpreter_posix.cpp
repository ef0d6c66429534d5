/*
 * Works through a batch file line by line: a line is split into words, checked against the one DIR
 * shape, and answered by collecting the matching names in memory, sorting them and only then
 * writing the listing. Nothing is carried from one line to the next but the status, so a line that
 * fails does not stop those after it.
 */
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/command_interpreter.h"
#include "platform/host.h"

namespace host {

namespace {

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because this form of std::equal reads as many characters of b as
  // a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Upper(x) == Upper(y); });
}

// Splits at blanks, keeping a double-quoted stretch as one word without its quotes; ">" is a
// word of its own even when it touches its neighbours.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  // Kept apart from word.empty() so that a quoted empty string still counts as a word.
  bool any = false;
  auto finish = [&] {
    if (any) words.push_back(word);
    word.clear();
    any = false;
  };
  for (const char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      finish();
    } else if (!quoted && c == '>') {
      finish();
      words.emplace_back(">");
    } else {
      word += c;
      any = true;
    }
  }
  finish();
  return words;
}

// A "*" tries every length it could take, none included: "*.LOG" against "A.LOG" fails with
// nothing taken and succeeds once "*" has taken "A".
bool Match(std::string_view p, std::string_view n) {
  if (p.empty()) return n.empty();
  if (p[0] == '*') {
    for (size_t i = 0; i <= n.size(); ++i) {
      if (Match(p.substr(1), n.substr(i))) return true;
    }
    return false;
  }
  if (n.empty()) return false;
  if (p[0] != '?' && Upper(p[0]) != Upper(n[0])) return false;
  return Match(p.substr(1), n.substr(1));
}

// Whether `name` matches a DOS wildcard pattern ("*", "?"), without regard to case.
bool MatchesPattern(std::string_view pattern, std::string_view name) {
  if (Match(pattern, name)) return true;
  // "NAME.*" also names the file NAME without an extension, as DIR takes it.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos) {
    // "*.*" is cut to "*" here, which is how it comes to match a name like README.
    return Match(pattern.substr(0, pattern.size() - 2), name);
  }
  return false;
}

int RunBatchLine(std::string_view line) {
  const std::vector<std::string> words = Words(line);
  if (words.size() != 5 || !EqualsNoCase(words[0], "DIR") || !EqualsNoCase(words[1], "/B") ||
      words[3] != ">") {
    return 1;
  }
  const std::string source = NativePath(words[2]);
  const auto slash = source.find_last_of('/');
  // The slash stays on the directory, so a pattern directly under the root scans "/" and not an
  // empty path.
  const std::string directory = slash == std::string::npos ? "." : source.substr(0, slash + 1);
  const std::string pattern = slash == std::string::npos ? source : source.substr(slash + 1);

  std::vector<std::string> names;
  // A directory that cannot be opened gives an empty listing, and the line still counts as run.
  if (DIR* dir = opendir(directory.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      struct stat st {};
      if (!MatchesPattern(pattern, name)) continue;
      // stat follows links, so a link to a regular file is listed; directories, "." and ".." among
      // them, drop out.
      if (stat((directory + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const auto key = [](const std::string& s) {
      std::string k = s;
      for (char& c : k) c = Upper(c);
      return k;
    };
    // Names that differ only in case fall back to byte order, so the listing does not depend on
    // the order readdir gives.
    const std::string ka = key(a), kb = key(b);
    return ka != kb ? ka < kb : a < b;
  });

  std::string listing;
  for (const std::string& name : names) listing += name + "\r\n";
  // Opened after the scan, so a listing newly created in the scanned directory does not name
  // itself.
  File out;
  if (Open(words[4], OpenMode::Write, out) != IoError::None) return 1;
  return Write(out, listing.data(), listing.size()) == IoError::None ? 0 : 1;
}

}  // namespace

int RunBatchFile(const std::string& native_path) {
  std::ifstream in(native_path, std::ios::binary);
  if (!in) return 1;
  std::string line;
  int status = 0;
  while (std::getline(in, line)) {
    // getline cuts at LF only; a CR left on would become part of the output file's name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    status |= RunBatchLine(line);
  }
  return status;
}

}  // namespace host
