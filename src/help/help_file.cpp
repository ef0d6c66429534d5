/*
 * Parses the text of a help file into topics and answers look-ups, searches and link checks on the
 * result. ParseHelpFile goes line by line: directives open a topic or describe the latest one,
 * other lines become its text, and mistakes are collected with their line numbers while parsing
 * goes on. The maps hold positions in the topic list, not pointers, so they stay right while the
 * list grows. The look-ups hand out pointers into that list, so the HelpFile has to outlive them
 * and keep its topics unchanged.
 */
#include "help/help_file.h"

#include <algorithm>
#include <tuple>

#include "core/text.h"

namespace nv {

namespace {

// The word after "@" and the rest of the line without outer blanks.
std::pair<std::string_view, std::string_view> Directive(std::string_view line) {
  // The line has to start with "@". For "@topic Main Menu" the blank is at 6, so the word is
  // "topic" and the rest "Main Menu"; without a blank the rest is empty.
  const size_t end = std::min(line.find(' '), line.size());
  const std::string_view rest = end < line.size() ? line.substr(end + 1) : std::string_view{};
  return {line.substr(1, end - 1), Trim(rest)};
}

// `topic` has to be the last of file.topics, because the place recorded for a keyword takes that
// position. "Trim; ;Logs" adds two keywords: the blank piece is skipped.
void AddKeywords(HelpFile& file, HelpTopic& topic, std::string_view list, int line) {
  while (!list.empty()) {
    const size_t semicolon = std::min(list.find(';'), list.size());
    const std::string_view keyword = Trim(list.substr(0, semicolon));
    list = semicolon < list.size() ? list.substr(semicolon + 1) : std::string_view{};
    if (keyword.empty()) continue;
    // Both positions are taken before the keyword is appended, so a keyword must join
    // topic.keywords exactly when its place went into the map. One that is turned away joins
    // neither.
    const KeywordPlace place{file.topics.size() - 1, topic.keywords.size()};
    if (!file.keyword_places.try_emplace(Upper(keyword), place).second) {
      file.problems.push_back(
          {line, "the keyword \"" + std::string(keyword) + "\" already leads to another topic"});
      continue;
    }
    topic.keywords.emplace_back(keyword);
  }
}

void ReadDirective(HelpFile& file, std::string_view line, int number) {
  // The word is compared as it is spelled: "@Topic" opens no topic.
  const auto [word, rest] = Directive(line);
  if (word == "topic") {
    // The first topic of a name keeps it, a nameless one too: links lead there.
    const bool first_of_name =
        file.topic_places.try_emplace(std::string(rest), file.topics.size()).second;
    if (rest.empty()) {
      file.problems.push_back({number, "\"@topic\" without a name"});
    } else if (!first_of_name) {
      file.problems.push_back({number, "a second topic named \"" + std::string(rest) + "\""});
    }
    HelpTopic topic;
    topic.name = rest;
    topic.line = number;
    // A topic whose name is taken is added all the same, so the lines after it do not run into the
    // topic before; its keywords can still lead to it.
    file.topics.push_back(std::move(topic));
    return;
  }
  if (file.topics.empty()) {
    file.problems.push_back({number, "\"@" + std::string(word) + "\" before the first \"@topic\""});
    return;
  }
  HelpTopic& topic = file.topics.back();
  if (word == "title") {
    if (!topic.title.empty()) file.problems.push_back({number, "a second \"@title\""});
    // The last title wins, though a second one is reported.
    topic.title = rest;
  } else if (word == "keywords") {
    AddKeywords(file, topic, rest, number);
  } else {
    file.problems.push_back({number, "\"@" + std::string(word) + "\" is not understood"});
  }
}

// Letters to change, insert or delete to turn one text into the other.
size_t Distance(std::string_view a, std::string_view b) {
  // One row of the edit distance table is enough: before round i, row[j] is the distance between
  // the first i - 1 letters of `a` and the first j of `b`. "LOG" against "LOGS" comes to 1.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // The old value is saved before it is overwritten, as the next column needs it as its
      // diagonal.
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// `upper_word` has to be in capitals already; only the topic's side is upper-cased here.
bool HoldsWord(const HelpTopic& topic, const std::string& upper_word) {
  if (Contains(Upper(topic.title), upper_word)) return true;
  for (const std::string& keyword : topic.keywords)
    if (Contains(Upper(keyword), upper_word)) return true;
  for (const std::string& line : topic.text)
    if (Contains(Upper(line), upper_word)) return true;
  return false;
}

// Room for every topic and keyword at once: growing by doubling copies and rehashes a file of many
// topics several times over. A directive starts a line, so a count of the words is near enough.
void MakeRoom(HelpFile& file, std::string_view bytes) {
  const auto count = [bytes](std::string_view word) {
    size_t n = 0;
    for (size_t at = bytes.find(word); at != std::string_view::npos; at = bytes.find(word, at + 1))
      ++n;
    return n;
  };
  const size_t topics = count("@topic");
  file.topics.reserve(topics);
  file.topic_places.reserve(topics);
  // "@keywords a;b;c" counts two semicolons and one directive, room for three. Semicolons
  // elsewhere only reserve more than is needed.
  file.keyword_places.reserve(count(";") + count("@keywords"));
}

}  // namespace

HelpFile ParseHelpFile(std::string_view bytes) {
  HelpFile file;
  MakeRoom(file, bytes);
  int number = 0;
  while (!bytes.empty()) {
    // A last line without an LF runs to the end of the bytes.
    const size_t lf = std::min(bytes.find('\n'), bytes.size());
    std::string_view line = bytes.substr(0, lf);
    bytes = lf < bytes.size() ? bytes.substr(lf + 1) : std::string_view{};
    // Counted before comment lines are skipped, so the numbers in the problems match the file's
    // lines.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Only a ";" in the first column makes a comment; after a blank it is text, and so is "@".
    if (!line.empty() && line[0] == ';') continue;
    if (!line.empty() && line[0] == '@') {
      ReadDirective(file, line, number);
    } else if (!file.topics.empty()) {
      file.topics.back().text.emplace_back(line);
    } else if (!Trim(line).empty()) {
      file.problems.push_back({number, "text before the first \"@topic\""});
    }
  }
  // Titles are checked only now, since "@title" may stand anywhere in its topic. An "@title" with
  // nothing after it counts as missing too, and the topic's name takes its place.
  for (HelpTopic& topic : file.topics) {
    if (!topic.title.empty()) continue;
    file.problems.push_back({topic.line, "the topic \"" + topic.name + "\" has no \"@title\""});
    topic.title = topic.name;
  }
  return file;
}

// Names match exactly, case included, unlike keywords.
const HelpTopic* FindTopic(const HelpFile& file, std::string_view name) {
  const auto found = file.topic_places.find(std::string(name));
  return found == file.topic_places.end() ? nullptr : &file.topics[found->second];
}

const HelpTopic* FindKeyword(const HelpFile& file, std::string_view keyword) {
  const auto found = file.keyword_places.find(Upper(keyword));
  return found == file.keyword_places.end() ? nullptr : &file.topics[found->second.topic];
}

std::vector<HelpKeyword> KeywordIndex(const HelpFile& file) {
  // No two keywords of a file are alike without regard to case, so sorting by the upper-cased
  // keys of the look-up gives the order of the keywords themselves.
  std::vector<const std::pair<const std::string, KeywordPlace>*> sorted;
  sorted.reserve(file.keyword_places.size());
  for (const auto& entry : file.keyword_places) sorted.push_back(&entry);
  std::sort(sorted.begin(), sorted.end(),
            [](const auto* a, const auto* b) { return a->first < b->first; });
  std::vector<HelpKeyword> index;
  index.reserve(sorted.size());
  for (const auto* entry : sorted) {
    const HelpTopic& topic = file.topics[entry->second.topic];
    // The keyword is taken from the topic, as the file spells it, not from the upper-cased key.
    index.push_back({topic.keywords[entry->second.keyword], &topic});
  }
  return index;
}

std::vector<std::string> NearestKeywords(const HelpFile& file, std::string_view keyword,
                                         size_t count) {
  const std::string wanted = Upper(Trim(keyword));
  std::vector<std::tuple<int, size_t, std::string>> ranked;
  for (const HelpKeyword& entry : KeywordIndex(file)) {
    const std::string own = Upper(entry.keyword);
    // The kind outranks the distance: for "LOG", "LOG LIST" (0, 5) comes before "LOT" (2, 1). A
    // blank keyword is the start of every entry, so the shortest come first.
    const int kind = own.starts_with(wanted) ? 0 : Contains(own, wanted) ? 1 : 2;
    ranked.emplace_back(kind, Distance(own, wanted), entry.keyword);
  }
  // Only kind and distance are compared; the stable sort leaves ties in the alphabetical order of
  // KeywordIndex.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
  });
  std::vector<std::string> nearest;
  for (size_t i = 0; i < ranked.size() && i < count; ++i) nearest.push_back(std::get<2>(ranked[i]));
  return nearest;
}

// The second position is one past the closing brackets: in "See [[the trimmer|Trim]]." the link
// runs from 4 to 24, shows "the trimmer" and leads to "Trim".
std::vector<HelpLink> FindLinks(std::string_view line) {
  std::vector<HelpLink> links;
  size_t at = 0;
  while ((at = line.find("[[", at)) != std::string_view::npos) {
    const size_t close = line.find("]]", at + 2);
    // Without a closing "]]" after this point no later link can be complete either.
    if (close == std::string_view::npos) break;
    const std::string_view inside = line.substr(at + 2, close - at - 2);
    // The last bar divides, so the shown text may hold bars: "[[a|b|c]]" shows "a|b" and leads to
    // "c".
    const size_t bar = inside.rfind('|');
    HelpLink link{at, close + 2, "", ""};
    if (bar == std::string_view::npos) {
      // `shown` stays empty when the link has no text of its own.
      link.target = Trim(inside);
    } else {
      link.shown = Trim(inside.substr(0, bar));
      link.target = Trim(inside.substr(bar + 1));
    }
    links.push_back(std::move(link));
    at = close + 2;
  }
  return links;
}

// A broken link is listed once for each place it stands in, in the order of the file.
std::vector<std::string> BrokenLinks(const HelpFile& file) {
  std::vector<std::string> broken;
  for (const HelpTopic& topic : file.topics)
    for (const std::string& line : topic.text)
      for (const HelpLink& link : FindLinks(line))
        if (!FindTopic(file, link.target)) broken.push_back(topic.name + " -> " + link.target);
  return broken;
}

std::vector<const HelpTopic*> SearchTopics(const HelpFile& file, std::string_view words) {
  std::vector<std::string> wanted;
  std::string_view rest = words;
  // Each round's Trim drops the blank left in front of the rest, so every round takes at least one
  // letter and the loop ends.
  while (!(rest = Trim(rest)).empty()) {
    const size_t blank = std::min(rest.find(' '), rest.size());
    wanted.push_back(Upper(rest.substr(0, blank)));
    rest = rest.substr(blank);
  }
  std::vector<const HelpTopic*> found;
  // all_of is true for an empty list, so without this a blank search would find every topic.
  if (wanted.empty()) return found;
  for (const HelpTopic& topic : file.topics) {
    // Each word has to be found in the topic, but they may lie in different places, one in the
    // title and another in the text.
    if (std::all_of(wanted.begin(), wanted.end(),
                    [&](const std::string& word) { return HoldsWord(topic, word); })) {
      found.push_back(&topic);
    }
  }
  return found;
}

}  // namespace nv
