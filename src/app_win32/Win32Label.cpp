/*
 * Reads and sets a static control's window text as the label's caption, and calls CaptionChanged
 * only when the text really changes.
 */
#include "app_win32/Win32Label.h"

#include "app_win32/WideText.h"

namespace tarvel {

Win32Label::Win32Label(HWND handle, bool link) : Win32Control(handle), IsLink(link) {}

std::u16string Win32Label::Caption() const {
    return WindowText(Handle);
}

void Win32Label::SetCaption(std::u16string_view caption) {
    if (Caption() == caption)
        return;
    const std::u16string text(caption);
    SetWindowTextW(Handle, Wide(text));
    if (CaptionChanged)
        CaptionChanged();
}

} // namespace tarvel
