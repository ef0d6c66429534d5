#include "help/help_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/text.h"
#include "help/help_page.h"
#include "help/read_help_file.h"
#include "support/temp_dir.h"

namespace nv {
namespace {

// Two topics with everything the format has, in both line ends a SysOp's editor may leave.
constexpr char kFixture[] =
    "; a comment before the first topic\r\n"
    "\r\n"
    "@topic intro\r\n"
    "@title Introduction\r\n"
    "@keywords Introduction; Contents\r\n"
    "; a comment inside a topic\r\n"
    "Start at [[setup]] or [[the settings|setup]].\r\n"
    "@topic setup\n"
    "@keywords Setup\n"
    "@title Setup & <settings>\n"
    "@keywords NVTALLY.INI\n"
    "The log path is C:\\BBS\\LOGS.\n";

TEST(HelpFile, ReadsTopicsKeywordsAndText) {
  const HelpFile file = ParseHelpFile(kFixture);
  EXPECT_TRUE(file.problems.empty());
  ASSERT_EQ(file.topics.size(), 2u);
  const HelpTopic& intro = file.topics[0];
  EXPECT_EQ(intro.name, "intro");
  EXPECT_EQ(intro.title, "Introduction");
  EXPECT_EQ(intro.keywords, (std::vector<std::string>{"Introduction", "Contents"}));
  EXPECT_EQ(intro.text,
            (std::vector<std::string>{"Start at [[setup]] or [[the settings|setup]]."}));
  EXPECT_EQ(intro.line, 3);
  const HelpTopic& setup = file.topics[1];
  EXPECT_EQ(setup.title, "Setup & <settings>");
  EXPECT_EQ(setup.keywords, (std::vector<std::string>{"Setup", "NVTALLY.INI"}));
  EXPECT_EQ(setup.text, (std::vector<std::string>{"The log path is C:\\BBS\\LOGS."}));

  EXPECT_EQ(FindKeyword(file, "setup"), &setup);
  EXPECT_EQ(FindKeyword(file, "nvtally.ini"), &setup);
  EXPECT_EQ(FindKeyword(file, "Set"), nullptr);
  EXPECT_EQ(FindTopic(file, "setup"), &setup);
  EXPECT_EQ(FindTopic(file, "Setup"), nullptr);  // names are exact, as links spell them
}

TEST(HelpFile, ProblemsNameTheirLineAndTheRestIsStillRead) {
  const struct {
    const char* text;
    int line;
    const char* problem;
  } cases[] = {
      {"stray\n@topic a\n@title A\n", 1, "text before the first \"@topic\""},
      {"@title A\n@topic a\n@title A\n", 1, "\"@title\" before the first \"@topic\""},
      {"@topic a\n@title A\n@see b\n", 3, "\"@see\" is not understood"},
      {"@topic a\n@title A\n@topic a\n@title B\n", 3, "a second topic named \"a\""},
      {"@topic\n@title A\n", 1, "\"@topic\" without a name"},
      {"@topic a\n@title A\n@title B\n", 3, "a second \"@title\""},
      {"@topic a\ntext\n", 1, "the topic \"a\" has no \"@title\""},
      {"@topic a\n@title A\n@keywords K\n@topic b\n@title B\n@keywords k\n", 6,
       "the keyword \"k\" already leads to another topic"},
  };
  for (const auto& c : cases) {
    const HelpFile file = ParseHelpFile(c.text);
    ASSERT_EQ(file.problems.size(), 1u) << c.text;
    EXPECT_EQ(file.problems[0].line, c.line) << c.text;
    EXPECT_EQ(file.problems[0].text, c.problem) << c.text;
    ASSERT_FALSE(file.topics.empty()) << c.text;
    EXPECT_FALSE(file.topics[0].title.empty()) << c.text;  // an untitled topic shows its name
  }
}

// The look-ups as they were first written, one topic after another: the first topic of a name,
// the first topic holding a keyword without regard to case, and every keyword sorted without
// regard to case, file order kept among equals.
const HelpTopic* ReferenceTopic(const HelpFile& file, std::string_view name) {
  for (const HelpTopic& topic : file.topics)
    if (topic.name == name) return &topic;
  return nullptr;
}

const HelpTopic* ReferenceKeyword(const HelpFile& file, std::string_view keyword) {
  for (const HelpTopic& topic : file.topics)
    for (const std::string& own : topic.keywords)
      if (Upper(own) == Upper(keyword)) return &topic;
  return nullptr;
}

// A file of many topics whose names and keywords repeat, in other cases and with accented
// letters, answers every look-up as the plain search over its topics does, and keeps the same
// problems.
TEST(HelpFile, LookUpsAnswerAsASearchOfEveryTopic) {
  const char* const names[] = {"a", "b", "A", "", "caf\xE9", "CAF\xC9", "b"};
  const char* const keywords[] = {"Setup", "SETUP", "setup ", "Caf\xE9",   "CAF\xC9",  "Zed",
                                  "alpha", "Alpha", "beta",   "\xE9t\xE9", "\xC9T\xC9"};
  std::string text;
  for (int i = 0; i < 70; ++i) {
    text += std::string("@topic ") + names[i % 7] + "\n@title T" + std::to_string(i) +
            "\n@keywords " + keywords[i % 11] + "; " + keywords[(i * 5 + 3) % 11] + "; k" +
            std::to_string(i % 13) + "\n";
  }
  const HelpFile file = ParseHelpFile(text);
  ASSERT_EQ(file.topics.size(), 70u);
  std::vector<std::string> asked(std::begin(names), std::end(names));
  asked.insert(asked.end(), std::begin(keywords), std::end(keywords));
  for (int i = 0; i < 14; ++i) asked.push_back("K" + std::to_string(i));
  asked.push_back("missing");
  for (const std::string& query : asked) {
    EXPECT_EQ(FindTopic(file, query), ReferenceTopic(file, query)) << query;
    EXPECT_EQ(FindKeyword(file, query), ReferenceKeyword(file, query)) << query;
  }
  // Each keyword once, with the topic that first held it.
  std::vector<std::pair<std::string, const HelpTopic*>> expected;
  for (const HelpTopic& topic : file.topics)
    for (const std::string& keyword : topic.keywords) expected.emplace_back(keyword, &topic);
  std::stable_sort(expected.begin(), expected.end(),
                   [](const auto& a, const auto& b) { return Upper(a.first) < Upper(b.first); });
  std::vector<std::pair<std::string, const HelpTopic*>> index;
  for (const HelpKeyword& entry : KeywordIndex(file))
    index.emplace_back(entry.keyword, entry.topic);
  EXPECT_EQ(index, expected);
  EXPECT_EQ(index.size(), 6u + 13u);  // "setup " is "setup" once trimmed

  // A second topic of a name and a keyword already taken are still named where they stand.
  size_t second_names = 0, taken_keywords = 0;
  for (const HelpProblem& problem : file.problems) {
    second_names += problem.text.starts_with("a second topic named");
    taken_keywords += problem.text.ends_with("already leads to another topic");
  }
  EXPECT_EQ(second_names, 60u - 5u);  // a topic without a name is not counted as a second
  EXPECT_EQ(taken_keywords, 3u * 70u - index.size());

  // A copy looks up in its own topics.
  const HelpFile copy = file;
  EXPECT_EQ(FindKeyword(copy, "zed"), &copy.topics[5]);
  EXPECT_EQ(FindTopic(copy, "b"), &copy.topics[1]);
}

TEST(HelpFile, LinksAndTheBrokenOnes) {
  const std::vector<HelpLink> links = FindLinks("a [[x]] b [[ shown | y ]] c [[open");
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0].begin, 2u);
  EXPECT_EQ(links[0].end, 7u);
  EXPECT_EQ(links[0].shown, "");
  EXPECT_EQ(links[0].target, "x");
  EXPECT_EQ(links[1].shown, "shown");
  EXPECT_EQ(links[1].target, "y");

  const HelpFile file = ParseHelpFile(
      "@topic a\n@title A\nsee [[b]] and [[gone]]\n@topic b\n"
      "@title B\nback to [[a]]\n");
  EXPECT_EQ(BrokenLinks(file), (std::vector<std::string>{"a -> gone"}));
}

TEST(HelpFile, NearestKeywordsPutBeginningsFirstThenFewestChanges) {
  const HelpFile file = ParseHelpFile(
      "@topic a\n@title A\n@keywords Setup; Settings; Trimming; Server log; Caller Stats\n");
  EXPECT_EQ(NearestKeywords(file, "set", 2), (std::vector<std::string>{"Setup", "Settings"}));
  EXPECT_EQ(NearestKeywords(file, "Trimmming", 1), (std::vector<std::string>{"Trimming"}));
  EXPECT_EQ(NearestKeywords(file, "stats", 1), (std::vector<std::string>{"Caller Stats"}));
  EXPECT_EQ(NearestKeywords(file, "x", 10).size(), 5u);
}

TEST(HelpFile, SearchWantsEveryWordAnywhereInATopic) {
  const HelpFile file = ParseHelpFile(
      "@topic a\n@title Trimming\nThe logs are cut.\n"
      "@topic b\n@title Bulletins\n@keywords ANSI\nLogs become pages.\n");
  const auto titles = [&](const char* words) {
    std::vector<std::string> found;
    for (const HelpTopic* topic : SearchTopics(file, words)) found.push_back(topic->title);
    return found;
  };
  EXPECT_EQ(titles("LOGS"), (std::vector<std::string>{"Trimming", "Bulletins"}));
  EXPECT_EQ(titles("logs ansi"), (std::vector<std::string>{"Bulletins"}));
  EXPECT_EQ(titles("  trimming   cut "), (std::vector<std::string>{"Trimming"}));
  EXPECT_TRUE(titles("logs missing").empty());
  EXPECT_TRUE(titles("   ").empty());
}

TEST(HelpPage, MarkupEscapesAndLinksByPlace) {
  const HelpFile file = ParseHelpFile(
      "@topic a\n@title A <1>\n"
      "One line\nand the next & more.\n\n"
      "== Head\n"
      "- item [[b]]\n  goes on\n- [[other|b]] [[gone]]\n\n"
      "  C:\\> DIR <x>\n\n  second\n"
      "@topic b\n@title B\n");
  EXPECT_EQ(TopicHtml(file, file.topics[0], PathForm::Windows),
            "<h2>A &lt;1&gt;</h2>\n"
            "<p>One line and the next &amp; more.</p>\n"
            "<h3>Head</h3>\n"
            "<ul><li>item <a href=\"topic:1\">B</a> goes on</li><li><a href=\"topic:1\">other</a> "
            "gone</li></ul>\n"
            "<pre>C:\\&gt; DIR &lt;x&gt;\n\nsecond\n</pre>\n");
}

// A path example shows in the form of the host the page is read on; text that only looks like one
// stands as written.
TEST(HelpPage, PathExamplesInTheHostsForm) {
  const struct {
    const char* line;
    const char* windows;
    const char* posix;
  } cases[] = {
      {"for example {{C:\\BBS\\LOGS|/srv/bbs/logs}}.", "for example C:\\BBS\\LOGS.",
       "for example /srv/bbs/logs."},
      {"DIR \"{{C:\\L|/l}}\\A.*\" > \"{{C:\\L|/l}}\\B\"", "DIR \"C:\\L\\A.*\" > \"C:\\L\\B\"",
       "DIR \"/l\\A.*\" > \"/l\\B\""},
      {"{{|/only}} and {{C:\\only|}}", " and C:\\only", "/only and "},
      // Not path examples.
      {"{{no bar}} {{open|", "{{no bar}} {{open|", "{{no bar}} {{open|"},
      {"a { b } {{c}", "a { b } {{c}", "a { b } {{c}"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithPathExamples(c.line, PathForm::Windows), c.windows) << c.line;
    EXPECT_EQ(WithPathExamples(c.line, PathForm::Posix), c.posix) << c.line;
  }
  // On a page: in paragraphs, list items and examples alike, escaped as the rest.
  const HelpFile file =
      ParseHelpFile("@topic a\n@title A\nIn {{C:\\<A>|/a&b}}.\n- {{C:\\I|/i}}\n\n  {{C:\\E|/e}}\n");
  EXPECT_EQ(TopicHtml(file, file.topics[0], PathForm::Posix),
            "<h2>A</h2>\n<p>In /a&amp;b.</p>\n<ul><li>/i</li></ul>\n<pre>/e\n</pre>\n");
  EXPECT_EQ(TopicHtml(file, file.topics[0], PathForm::Windows),
            "<h2>A</h2>\n<p>In C:\\&lt;A&gt;.</p>\n<ul><li>C:\\I</li></ul>\n<pre>C:\\E\n</pre>\n");
}

// The file the build makes from help/ and ships: whole, every link leads somewhere, and the two
// keywords the program asks for are there.
TEST(HelpFile, TheShippedFileIsSound) {
  std::string bytes;
  ASSERT_EQ(ReadHelpFile(NVTALLY_HELP_FILE, bytes), host::IoError::None) << NVTALLY_HELP_FILE;
  for (size_t lf = bytes.find('\n'); lf != std::string::npos; lf = bytes.find('\n', lf + 1))
    ASSERT_TRUE(lf > 0 && bytes[lf - 1] == '\r') << "a line without CR LF at byte " << lf;

  const HelpFile file = ParseHelpFile(bytes);
  for (const HelpProblem& problem : file.problems)
    ADD_FAILURE() << "line " << problem.line << ": " << problem.text;
  EXPECT_EQ(BrokenLinks(file), std::vector<std::string>{});
  ASSERT_NE(FindKeyword(file, "Introduction"), nullptr);
  ASSERT_NE(FindKeyword(file, "Setup"), nullptr);
  EXPECT_EQ(FindKeyword(file, "Introduction")->name, "introduction");
  EXPECT_EQ(FindKeyword(file, "Setup")->name, "setup");
  for (const HelpTopic& topic : file.topics)
    EXPECT_FALSE(topic.keywords.empty()) << topic.name << " cannot be found in the index";
}

// A bare link shows its topic's title, which reads well only where the sentence points at a
// topic ("see [[setup]]", "(": "[[setup]]"); in running text a link carries its own words, or a
// sentence such as "writes two [[bulletins]] for your callers" shows a title in mid-sentence.
TEST(HelpFile, TheShippedManualReadsAsItsSourceDoes) {
  std::string bytes;
  ASSERT_EQ(ReadHelpFile(NVTALLY_HELP_FILE, bytes), host::IoError::None) << NVTALLY_HELP_FILE;
  for (const HelpTopic& topic : ParseHelpFile(bytes).topics) {
    std::string text;
    for (const std::string& line : topic.text) text += line + ' ';
    for (const HelpLink& link : FindLinks(text)) {
      if (!link.shown.empty()) continue;
      std::string_view before = std::string_view(text).substr(0, link.begin);
      while (!before.empty() && before.back() == ' ') before.remove_suffix(1);
      const bool points = before.ends_with("see") || before.ends_with("See") ||
                          before.ends_with(':') || before.ends_with('(');
      EXPECT_TRUE(points) << topic.name << ": \"..." << before.substr(before.size() - 30) << " [["
                          << link.target << "]]\" shows a title in mid-sentence";
    }
  }
}

TEST(HelpFile, ReadingFailuresKeepTheirKind) {
  nvtest::TempDir dir;
  std::string bytes = "old";
  EXPECT_EQ(ReadHelpFile(dir.File("NVTALLY.HLP"), bytes), host::IoError::FileNotFound);
  EXPECT_EQ(bytes, "");
  EXPECT_EQ(ReadHelpFile(dir.path, bytes), host::IoError::PermissionDenied);
}

}  // namespace
}  // namespace nv
