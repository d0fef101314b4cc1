// The box's lines on Windows: those of a hidden edit control of the box's
// size and font, so that the command line breaks where the window's box does.
#include "cli/WhatsNewLayout.h"

#include "cli/Project.h"
#include "cli/Tarvel.h"
#include "form/FormLayout.h"
#include "platform/EditBox.h"

#include <algorithm>

namespace tarvel::cli {

std::vector<std::u16string> BoxLines(std::u16string_view text) {
    const std::vector<std::u16string> all = Paragraphs(text);
    // Empty lines break nowhere, in any font: no window is needed for them.
    if (std::all_of(all.begin(), all.end(), [](const auto& p) { return p.empty(); }))
        return ParagraphLines(text);
    // Asked for a family it lacks, the system gives another font, which
    // breaks the lines elsewhere: no fallback, as on Linux.
    if (!SystemHasFont(kFormFont.Family))
        throw CommandError("the What's New text is broken into lines with the window's font, "
                           "Tahoma, which this system does not have: give --wrap=none to keep "
                           "each paragraph on one line",
                           kExitFailure);
    const LayoutRow& box = *LayoutRowOf(SettingField::Changes);
    EditBoxLook look;
    look.Width = box.Geometry.Width;
    look.Height = box.Geometry.Height;
    look.FontFamily = kFormFont.Family;
    look.FontPixels = kFormFont.PixelHeight;
    look.VerticalScrollBar = (box.Flags & FlagVerticalScrollBar) != 0;
    std::optional<std::vector<std::u16string>> lines = EditBoxLines(text, look);
    if (!lines)
        throw CommandError("cannot lay out the What's New text as the window's box does (no edit "
                           "control could be made); --wrap=none keeps a paragraph on one line",
                           kExitFailure);
    return std::move(*lines);
}

} // namespace tarvel::cli
