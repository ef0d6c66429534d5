// A topic of the help file as a page for the viewer's browser pane (HTML, bytes of the ANSI code
// page). The text's markup, line by line:
//   a blank line              ends a paragraph
//   == Heading                a heading
//   - item                    a list item; lines indented by two blanks that follow continue it
//     indented by two blanks  an example, shown as it stands in a fixed-pitch font (after a list
//                             item, a blank line first: else it continues the item)
//   anything else             paragraph text, joined with the lines around it
// and anywhere in a line:
//   [[name]], [[text|name]]   a link (help_file.h)
//   {{C:\BBS\LOGS|/srv/bbs/logs}}
//                             a path example, in the Windows form and in the POSIX one: the page
//                             shows the form of the host it is read on. Without the bar, or the
//                             closing braces, the text stands as written.
#pragma once

#include <string>
#include <string_view>

#include "help/help_file.h"

namespace nv {

// A link's address on a page: "topic:" and the topic's place in the file, from 0.
inline constexpr char kTopicScheme[] = "topic";

// The form of path that a page's path examples are shown in.
enum class PathForm { Windows, Posix };

// A line with each path example in `form`.
std::string WithPathExamples(std::string_view line, PathForm form);

std::string TopicHtml(const HelpFile& file, const HelpTopic& topic, PathForm form);

}  // namespace nv
