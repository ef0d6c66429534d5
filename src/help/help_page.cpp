/*
 * Builds the HTML of one help topic, line by line. TopicHtml hands each line to a PageWriter,
 * which picks the path form first, then tells from the line's first characters which block it
 * belongs to, closing the open block when another kind begins. The text goes through LinkedText,
 * which escapes it and looks the links up in the same HelpFile. The last block stays open until
 * the closing call after the loop.
 */
#include "help/help_page.h"

#include <vector>

#include "core/text.h"

namespace nv {

namespace {

enum class Block { None, Paragraph, List, Example };

// `done` marks how far the line has been copied: the text before each link is escaped by itself,
// so the tags added here are not escaped with it.
std::string LinkedText(const HelpFile& file, std::string_view line) {
  std::string html;
  size_t done = 0;
  for (const HelpLink& link : FindLinks(line)) {
    html += EscapeHtml(line.substr(done, link.begin - done));
    done = link.end;
    const HelpTopic* target = FindTopic(file, link.target);
    const std::string shown = !link.shown.empty() ? link.shown
                              : target            ? target->title
                                                  : link.target;
    if (!target) {
      // A SysOp's typing slip shows as text, not as a link that leads nowhere.
      html += EscapeHtml(shown);
      continue;
    }
    // The distance from the start of `topics` is the topic's place, so the target must point into
    // this very file's vector.
    const auto place = target - file.topics.data();
    html += "<a href=\"" + std::string(kTopicScheme) + ":" + std::to_string(place) + "\">" +
            EscapeHtml(shown) + "</a>";
  }
  return html + EscapeHtml(line.substr(done));
}

struct PageWriter {
  const HelpFile& file;
  PathForm form;
  std::string html;
  Block open = Block::None;

  void Close() {
    // The ends stand in the order of Block's values; a new kind of block needs its end at the same
    // place.
    static constexpr const char* kEnds[] = {"", "</p>\n", "</li></ul>\n", "</pre>\n"};
    html += kEnds[static_cast<int>(open)];
    open = Block::None;
  }
  void Line(std::string_view marked) {
    const std::string text = WithPathExamples(marked, form);
    const std::string_view line = text;
    if (Trim(line).empty()) {
      if (open == Block::Example) {
        html += "\n";  // a blank line inside an example belongs to it
      } else {
        Close();
      }
    } else if (line.starts_with("== ")) {
      Close();
      html += "<h3>" + LinkedText(file, Trim(line.substr(3))) + "</h3>\n";
    } else if (line.starts_with("- ")) {
      // Inside a list the item before is ended; otherwise Close runs first, so the old block's end
      // comes before the new list.
      html += open == Block::List ? "</li><li>" : (Close(), "<ul><li>");
      open = Block::List;
      // The item stays open, so that an indented line after it can still add to it.
      html += LinkedText(file, Trim(line.substr(2)));
    } else if (line.starts_with("  ") && open == Block::List) {
      html += ' ';
      html += LinkedText(file, Trim(line));
    } else if (line.starts_with("  ")) {
      if (open != Block::Example) {
        Close();
        html += "<pre>";
        open = Block::Example;
      }
      // Two blanks are taken off and the rest is kept untrimmed, so deeper indentation shows in
      // the example.
      html += LinkedText(file, line.substr(2)) + "\n";
    } else {
      if (open != Block::Paragraph) {
        Close();
        html += "<p>";
        open = Block::Paragraph;
      } else {
        html += " ";
      }
      html += LinkedText(file, Trim(line));
    }
  }
};

}  // namespace

// For "{{C:\BBS|/srv/bbs}}" the bar is at 6 of the inside: Windows shows the 6 characters before
// it, Posix what follows it.
std::string WithPathExamples(std::string_view line, PathForm form) {
  std::string shown;
  size_t done = 0;
  for (size_t open = line.find("{{"); open != std::string_view::npos;
       open = line.find("{{", done)) {
    const size_t close = line.find("}}", open + 2);
    if (close == std::string_view::npos) break;
    const std::string_view inside = line.substr(open + 2, close - open - 2);
    const size_t bar = inside.find('|');
    if (bar == std::string_view::npos) {
      shown += line.substr(done, close + 2 - done);
    } else {
      shown += line.substr(done, open - done);
      shown += form == PathForm::Windows ? inside.substr(0, bar) : inside.substr(bar + 1);
    }
    done = close + 2;
  }
  return shown + std::string(line.substr(done));
}

std::string TopicHtml(const HelpFile& file, const HelpTopic& topic, PathForm form) {
  PageWriter page{file, form, "<h2>" + EscapeHtml(topic.title) + "</h2>\n"};
  for (const std::string& line : topic.text) page.Line(line);
  page.Close();
  return page.html;
}

}  // namespace nv
