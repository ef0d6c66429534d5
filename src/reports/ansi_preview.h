// The ANSI bulletin as a caller sees it, for a look from the SysOp's terminal: the Wildcat
// display codes become terminal colour sequences and every byte its code page 437 character in
// UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace nv {

// "@CLS@" clears the screen, "@PAUSE@" shows "[pause]" (a preview waits for nobody), "@bf@" with
// two hexadecimal digits sets background and foreground; any other "@" is shown as it is. CR LF
// becomes a line end; other control bytes show as their code page 437 pictures, so the preview
// never passes a terminal sequence through. The colours are reset at the end.
std::string AnsiPreview(std::string_view bulletin);

}  // namespace nv
