// The What's New text broken into lines where the window's box breaks it at
// its designed size and font, so that the window and the command line write
// the same update.txt for the same project.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvel::cli {

// The box's displayed lines for `text`: a paragraph per line break, each
// broken at word boundaries (or anywhere, for a word wider than the box),
// no empty last line. On Linux Qt's text layout on the offscreen platform;
// on Windows a hidden edit control of the box's size and font. Laid out
// with the window's own font, Tahoma, only, so that every machine breaks the
// lines alike; without it, a CommandError names the font (and on Linux the
// package to install), and suggests --wrap=none.
std::vector<std::u16string> BoxLines(std::u16string_view text);

// A line per paragraph, unbroken, no empty last line.
std::vector<std::u16string> ParagraphLines(std::u16string_view text);

// The paragraphs as the box holds them: one per line break (CR LF, lone CR
// or LF), a break at the very end starting an empty last one.
std::vector<std::u16string> Paragraphs(std::u16string_view text);

// Takes away an empty last line, which the box does not count.
void DropEmptyLast(std::vector<std::u16string>& lines);

} // namespace tarvel::cli
