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

int Win32Label::CaptionWidth() const {
    const std::u16string text = Caption();
    HDC dc = GetDC(Handle);
    if (!dc)
        return 0;
    const auto font = reinterpret_cast<HFONT>(SendMessageW(Handle, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    SIZE size{};
    GetTextExtentPoint32W(dc, Wide(text), static_cast<int>(text.size()), &size);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(Handle, dc);
    return size.cx;
}

} // namespace tarvel
