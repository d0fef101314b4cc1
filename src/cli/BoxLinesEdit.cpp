// The box's lines on Windows: those of a hidden edit control of the box's
// size and font, so that the command line breaks where the window's box does.
#include "cli/WhatsNewLayout.h"

#include "cli/Project.h"
#include "cli/Tarvel.h"
#include "core/WhatsNewBox.h"
#include "platform/EditBox.h"

namespace tarvel::cli {

std::vector<std::u16string> BoxLines(std::u16string_view text) {
    EditBoxLook look;
    look.Width = kWhatsNewBoxWidth;
    look.Height = kWhatsNewBoxHeight;
    look.FontFamily = kWindowFontFamily;
    look.FontPixels = kWindowFontPixels;
    look.VerticalScrollBar = kWhatsNewBoxScrollBar;
    std::optional<std::vector<std::u16string>> lines = EditBoxLines(text, look);
    if (!lines)
        throw CommandError("cannot lay out the What's New text as the window's box does (no edit "
                           "control could be made); --wrap=none keeps a paragraph on one line",
                           kExitFailure);
    return std::move(*lines);
}

} // namespace tarvel::cli
