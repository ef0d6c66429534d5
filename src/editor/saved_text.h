// What a save writes for the text on screen. The text box knows only line breaks, not which line
// end stood in the file, so the line ends come back from the bytes the text was loaded from: a
// line the SysOp left alone keeps its own end (CR LF, a lone LF or a lone CR), a line break the
// SysOp typed becomes CR LF.
#pragma once

#include <string>
#include <string_view>

namespace nv {

// `base`: the bytes the text box was filled from (empty when it was filled with nothing).
// `shown`: the text box's text as bytes, each line break one LF.
// The result holds `shown` with every line break turned into the line end it had in `base`
// where the lines around it are unchanged, and CR LF elsewhere.
std::string SavedText(std::string_view base, std::string_view shown);

}  // namespace nv
