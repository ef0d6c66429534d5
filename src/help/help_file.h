// The help file NVTALLY.HLP: plain text in the Windows ANSI code page, CR LF or LF line ends, made
// of topics. help/README.md is the SysOp's guide to writing and extending it.
//
//   ; a comment line, anywhere
//   @topic setup                  starts a topic; the name is what links use
//   @title Setup: the seven settings
//   @keywords Setup; Configuration; NVTALLY.INI
//   Text, in paragraphs separated by blank lines, with links: [[main-window]] shows the
//   topic's title, [[the main window|main-window]] shows the text before the bar.
//
// Before the first "@topic" only comments and blank lines may stand. A topic has one title and
// any number of "@keywords" lines; keywords are looked up without regard to case. The text's own
// markup (headings, lists, examples) is read by the page builder, not here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/work_files.h"  // kHelpFileName

namespace nv {

struct HelpTopic {
  std::string name;
  std::string title;
  std::vector<std::string> keywords;
  std::vector<std::string> text;  // the lines after the header lines, comments left out
  int line = 0;                   // where its "@topic" stands
};

// Something in the file that was not understood; the rest of the file is still read.
struct HelpProblem {
  int line = 0;
  std::string text;
};

// A keyword's topic and its place among that topic's keywords.
struct KeywordPlace {
  size_t topic = 0;
  size_t keyword = 0;
};

struct HelpFile {
  std::vector<HelpTopic> topics;
  std::vector<HelpProblem> problems;
  // The look-ups, made as the file is read so that a file of many topics reads in one pass:
  // the place in `topics` of the first topic of each name, and of each keyword, upper-cased.
  // Places, not pointers, so a copy of the file looks up in its own topics.
  std::unordered_map<std::string, size_t> topic_places;
  std::unordered_map<std::string, KeywordPlace> keyword_places;
};

HelpFile ParseHelpFile(std::string_view bytes);

// nullptr when there is none.
const HelpTopic* FindTopic(const HelpFile& file, std::string_view name);
const HelpTopic* FindKeyword(const HelpFile& file, std::string_view keyword);

// Every keyword of the file once, sorted without regard to case, with the topic it leads to.
struct HelpKeyword {
  std::string keyword;
  const HelpTopic* topic = nullptr;
};
std::vector<HelpKeyword> KeywordIndex(const HelpFile& file);

// The `count` keywords closest to `keyword`: those that begin with it or hold it first, then by
// the fewest letters changed.
std::vector<std::string> NearestKeywords(const HelpFile& file, std::string_view keyword,
                                         size_t count);

// A link in a line of text: [[name]] or [[shown text|name]].
struct HelpLink {
  size_t begin = 0, end = 0;  // the whole [[...]] in the line
  std::string shown;          // empty for [[name]]
  std::string target;
};
std::vector<HelpLink> FindLinks(std::string_view line);

// Links whose topic does not exist, as "topic -> target".
std::vector<std::string> BrokenLinks(const HelpFile& file);

// Topics whose title, keywords or text hold every word of `words`, without regard to case, in
// the order of the file.
std::vector<const HelpTopic*> SearchTopics(const HelpFile& file, std::string_view words);

}  // namespace nv
