// The What's New text broken into lines where the window's box breaks it at
// its designed size and font, so that the window and the command line write
// the same update.txt for the same project.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvel::cli {

// The width the What's New box's text is laid out in at the window's
// designed size: the box's width in the form's layout, less what Qt's
// Windows style puts around the text (the frame, the vertical scroll bar,
// the document's margin on both sides).
int WhatsNewLineWidth();

// The box's displayed lines for `text`: a paragraph per line break, each
// broken at word boundaries (or anywhere, for a word wider than the box),
// no empty last line. Starts Qt's text layout on the offscreen platform.
// Laid out with the window's own font only, so that every machine breaks
// the lines alike; without it, a CommandError names the font and the
// package to install, and suggests --wrap=none.
std::vector<std::u16string> BoxLines(std::u16string_view text);

// A line per paragraph, unbroken, no empty last line.
std::vector<std::u16string> ParagraphLines(std::u16string_view text);

} // namespace tarvel::cli
