// A topic of the help file as a page for the viewer's browser pane (HTML, bytes of the ANSI code
// page). The text's markup, line by line:
//   a blank line              ends a paragraph
//   == Heading                a heading
//   - item                    a list item; lines indented by two blanks that follow continue it
//     indented by two blanks  an example, shown as it stands in a fixed-pitch font (after a list
//                             item, a blank line first: else it continues the item)
//   anything else             paragraph text, joined with the lines around it
#pragma once

#include <string>
#include <string_view>

#include "help/help_file.h"

namespace nv {

// A link's address on a page: "topic:" and the topic's place in the file, from 0.
inline constexpr char kTopicScheme[] = "topic";

std::string TopicHtml(const HelpFile& file, const HelpTopic& topic);

}  // namespace nv
