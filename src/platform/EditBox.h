// The lines a Windows multi-line edit control with word wrap displays for a
// text, read back from a hidden control of the given size and font
// (EM_GETLINECOUNT, EM_LINEINDEX, EM_LINELENGTH). The Windows command line
// breaks update.txt's What's New lines with it where the window's box
// breaks them. Windows only: Linux lays the box's text out with Qt.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

struct EditBoxLook {
    int Width = 0;  // the control's outer size in pixels, frame and scroll
    int Height = 0; // bar included
    std::u16string_view FontFamily;
    int FontPixels = 0; // the character height
    bool VerticalScrollBar = false;
    bool SunkenEdge = true; // the client edge of a box with a border
};

// Every displayed line, a paragraph broken where the control wraps it; an
// empty last line is not counted. nullopt when no control can be made.
std::optional<std::vector<std::u16string>> EditBoxLines(std::u16string_view text,
                                                        const EditBoxLook& look);

// The lines an existing multi-line edit control shows (`window` is its
// HWND), read the same way and cut from `text`, which is what the control
// holds, unit for unit (a NUL it shows as U+FFFD is given back); what the
// window's own What's New box uses, so that it and the hidden box give the
// same lines.
std::vector<std::u16string> EditControlLines(void* window, const std::u16string& text);

// The font both boxes are drawn in: a family at a character height in
// pixels. An HFONT, freed with DeleteObject; null when none could be made.
void* CreateBoxFont(std::u16string_view family, int pixels);

// Whether the system has the font family itself: asked for a family it
// lacks, it gives another font, which would break the lines elsewhere.
bool SystemHasFont(std::u16string_view family);

} // namespace tarvel
